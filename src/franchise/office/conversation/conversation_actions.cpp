#include "franchise/office/conversation/conversation_actions.h"

#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/interview_answers.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/head_skivor_values.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "pending/match.h"
#include "pending/playbooks.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace franchise {
namespace {

/// The talk has already told its answer when the contract is written, so a write that fails can only be told here.
void ReportUnwritten(DbResult result, std::string_view what)
{
    if (result != DbResult::Ok)
        std::fprintf(stderr, "The %s that the talk agreed could not be written (status %d).\n",
                     std::string(what).c_str(), static_cast<int32_t>(result));
}

/// Writes the agreed contract of the talk under way, if there is one.
void NegotiationCommitCurrent()
{
    if (NegotiationSession* negotiation = ContractNegotiationCurrent())
        ReportUnwritten(negotiation->Commit(), "contract");
}

enum class ActionOp : int32_t {
    RecheckGoals = 1,
    ReplaceStaff = 2,
    FillVacancies = 3,
    ScoutPlayer = 5,
    ScoutingUpdate = 36,
    OpenYearlyGoals = 7,
    SwapDepth = 11,
    TossFirstChoice = 13,
    TossCall = 14,
    TossSecondChoice = 15,
    CommitDeal = 16,
    FranchiseTag = 19,
    CommitAndResume = 21,
    ScheduleInterview = 22,
    ScoutingPick = 23,
    SidelinePlayerList = 25,
    MakeOffer = 29,
    SignCandidate = 31,
    LowerTrait = 37,
    RaiseTrait = 38,
    SetTrait = 39,
    ReleaseWhileSimming = 45,
    WithdrawTender = 46,
    MoveTaskStage = 47,
    DropWeeklyGoal = 49,
    SetPhilosophy = 50,
    OwnerControl = 56,
    LowerRating = 8,
    RaiseRating = 9,
    SetRating = 10,
    DraftGoesOn = 20,
    Resume = 24,
    LowerTrust = 26,
    RaiseTrust = 27,
    ReleaseTalkedTo = 30,
    ComputerKeepsDepth = 32,
    ComputerResigns = 33,
    ComputerDrafts = 34,
    ComputerSignsFreeAgents = 40,
    ComputerSignsPicks = 17,
    ComputerFillsRoster = 18,
    GoTo = 41,
    ShowMeeting = 44,
    AdvanceTask = 51,
    OwnerFires = 52,
    UserQuits = 53,
    ModeRecorded = 54,
    ModeRecordedQuietly = 55,
    MaybeLowerRating = 57,
    MaybeRaiseRating = 58,
};

constexpr int32_t kMeetingTaskTypes[] = {6, 7};
constexpr int32_t kLastDraftPicks[] = {95, 223};
constexpr int32_t kCoinPercent = 50;
constexpr int32_t kPercent = 100;

/// The position ratings that rating kinds 6 to 14 of a staff slot name.
constexpr std::array<int32_t, 9> kRatingKindPositions = {0, 1, 3, 4, 12, 7, 14, 16, 19};
constexpr int32_t kFirstPositionKind = 6;
constexpr int32_t kUserParticipant = 0;
constexpr size_t kThisWeekSide = 1;
constexpr int32_t kFirstDefensivePhilosophy = 5;
constexpr int32_t kLastPhilosophy = 9;

bool InMeetingTask()
{
    const auto type = static_cast<int32_t>(Season().GetCurrentTaskRow().type);
    return std::ranges::find(kMeetingTaskTypes, type) != std::end(kMeetingTaskTypes);
}

/// Measures the week's goals again; the HUD tells when all are done, when one was lost or when one was reached.
void RecheckGoals()
{
    if (InMeetingTask())
        return;
    // The talk goes on regardless: a failed measurement leaves the week's goals as they were stored.
    if (const DbResult measured = WeeklyGoalsUpdate(GoalNotices::Shown); measured != DbResult::Ok)
        std::fprintf(stderr, "The week's goals could not be measured again (status %d).\n",
                     static_cast<int32_t>(measured));
}

void SetUserFlag(FourCc field, int32_t value, std::string_view ticker)
{
    const int32_t set = value == 1 ? 1 : 0;
    const SkivorId user = FranUserSkivorId();
    DbResult result = DbResult::Ok;
    switch (static_cast<uint32_t>(field)) {
    case static_cast<uint32_t>("CFRR"_cc):
        result = DbExec("update SKVR set CFRR = ? where CCID = ?"_q, set, user);
        break;
    case static_cast<uint32_t>("CFRP"_cc):
        result = DbExec("update SKVR set CFRP = ? where CCID = ?"_q, set, user);
        break;
    case static_cast<uint32_t>("CFDA"_cc):
        result = DbExec("update SKVR set CFDA = ? where CCID = ?"_q, set, user);
        break;
    case static_cast<uint32_t>("CFFA"_cc):
        result = DbExec("update SKVR set CFFA = ? where CCID = ?"_q, set, user);
        break;
    case static_cast<uint32_t>("CFDP"_cc):
        result = DbExec("update SKVR set CFDP = ? where CCID = ?"_q, set, user);
        break;
    case static_cast<uint32_t>("CFFR"_cc):
        result = DbExec("update SKVR set CFFR = ? where CCID = ?"_q, set, user);
        break;
    default:
        return;
    }
    ConversationHost& host = ConversationHostBound();
    if (result == DbResult::Ok && set == 1 && !ticker.empty() && host.OfficeRunning())
        host.Ticker(LookupUiText(ticker));
}

/// A rating by rating kind: of the head skivor for participant 0, of the staff member for a slot with a role.
void ChangeStaffRating(int32_t slot, int32_t kind, int32_t change, bool setTo)
{
    if (slot == kUserParticipant && kind >= kFirstHeadRatingKind && kind <= kLastHeadRatingKind) {
        const int32_t now = HeadSkivorValue(kind);
        ReportUnwritten(SetHeadSkivorValue(kind, std::clamp(setTo ? change : now + change, 0, kHighestRating)),
                        "head skivor's rating");
        return;
    }
    const StaffPost role = SlotRole(slot);
    const int32_t index = kind - kFirstPositionKind;
    if ((role == StaffPost::None && slot != kUserParticipant) || index < 0 ||
        index >= static_cast<int32_t>(kRatingKindPositions.size()))
        return;
    const std::optional<SkivorId> skivor = slot == kUserParticipant ? std::optional<SkivorId>(FranUserSkivorId())
                                                                    : FranSkivorByTeamRole(FranUserTeamId(), role);
    if (!skivor)
        return;
    SkvrRow row;
    const auto position = static_cast<Position>(kRatingKindPositions[static_cast<size_t>(index)]);
    const int32_t now = row.PositionRating(*skivor, position);
    const int32_t rating = std::clamp(setTo ? change : now + change, 0, kHighestRating);
    ReportUnwritten(row.SetPositionRating(*skivor, position, rating), "skivor's position rating");
}

}  // namespace

int32_t UserRatingOfKind(int32_t kind)
{
    if (kind >= kFirstHeadRatingKind && kind <= kLastHeadRatingKind)
        return HeadSkivorValue(kind);
    const int32_t index = kind - kFirstPositionKind;
    if (index < 0 || index >= static_cast<int32_t>(kRatingKindPositions.size()) || !FranHasUserSkivor())
        return 0;
    SkvrRow row;
    return row.PositionRating(FranUserSkivorId(),
                              static_cast<Position>(kRatingKindPositions[static_cast<size_t>(index)]));
}

namespace {

/// A lowering always draws a negative reaction; a raising a positive one unless its amount is negative.
void ChangeTrust(ConversationSession& session, int32_t change, bool positive)
{
    const int32_t slot = session.CurrentSlot();
    session.SetTrustOf(slot, session.TrustOf(slot) + change);
    ConversationHostBound().React(positive);
}

void ReleaseTalkedTo(ConversationSession& session)
{
    if (const std::optional<SkivorId> skivor = TalkedToSkivor(session))
        ReportUnwritten(SkivorRelease(FranSkivorTeam(*skivor), *skivor), "release of the skivor");
    RecheckGoals();
}

/// Every open post of the user's staff is filled, and the meetings booked for the posts are called off.
void FillVacancies(ConversationSession& session)
{
    ReportUnwritten(Session().FillStaffVacancies(), "hiring for the open posts");
    session.SharedFlags().vacancy.fill(false);
    RecheckGoals();
}

/// The most expensive assistant makes way for another, and the meetings booked for the posts are called off.
void ReplaceStaff(ConversationSession& session)
{
    session.SharedFlags().vacancy.fill(false);
    ReportUnwritten(Session().ReplaceTopPaidAssistant(), "replacement of the assistant");
    session.SharedFlags().secondEvent = true;
    RecheckGoals();
}

void UserLeaves(ConversationSession& session, bool fired)
{
    ConversationHost& host = ConversationHostBound();
    constexpr int32_t kMainLevel = 2;
    constexpr int32_t kFrameLevel = 3;
    host.CloseLevel(kFrameLevel);
    host.CloseLevel(kMainLevel);
    const SkivorId user = FranUserSkivorId();
    if (fired)
        ReportUnwritten(SkivorFire(user), "dismissal of the head skivor");
    else
        ReportUnwritten(SkivorQuit(user, FranUserTeamId()), "resignation of the head skivor");
    FranUserSkivorReset();
    session.SetMode(CareerMode::Searching);
    // Out of work, the next days off are spent looking for a job.
    CheckConsistency(Season().RefreshPendingEvents() == DbResult::Ok, "UNEMPLOYMENT NOT MARKED");
    host.SetMeetingMarker(false);
    if (!fired)
        host.Ticker(LookupUiText("SL49"));
    // Whoever he was talking to has nothing more to say to him: the talk ends with his going, a meeting breaks up
    // once it is over, and the next talk brings its screen up again.
    session.ClearSlot(session.CurrentSlot(), true);
    session.ForgetScreen();
    CurrentTaskObject().RequestLeave();
}

void ChangeTrait(int32_t kind, int32_t change, bool setTo)
{
    if (kind < kFirstHeadTendencyKind || kind > kLastHeadTendencyKind)
        return;
    const int32_t now = HeadSkivorValue(kind);
    ReportUnwritten(SetHeadSkivorValue(kind, std::clamp(setTo ? change : now + change, 0, kHighestRating)),
                    "head skivor's tendency");
}

/// The weak starter and the better backup of the proposal in hand change places in the depth chart.
void SwapDepth(const ConversationSession& session)
{
    const std::optional<DepthProposal> proposal = session.CurrentProposal();
    if (!proposal || proposal->starter == kNoTalkPlayer || proposal->backup == kNoTalkPlayer)
        return;
    const TeamId team = FranUserTeamId();
    int32_t starterDepth = 0;
    int32_t backupDepth = 0;
    if (DbExec("select ddep into ? from DCHT where TGID = ? and PGID = ? and PPOS = ?"_q, &starterDepth, team,
               int32_t{proposal->starter}, proposal->depthSlot) != DbResult::Ok ||
        DbExec("select ddep into ? from DCHT where TGID = ? and PGID = ? and PPOS = ?"_q, &backupDepth, team,
               int32_t{proposal->backup}, proposal->depthSlot) != DbResult::Ok)
        return;
    DbResult result = DbExec("update DCHT set ddep = ? where TGID = ? and PGID = ? and PPOS = ?"_q, backupDepth, team,
                             int32_t{proposal->starter}, proposal->depthSlot);
    if (result == DbResult::Ok)
        result = DbExec("update DCHT set ddep = ? where TGID = ? and PGID = ? and PPOS = ?"_q, starterDepth, team,
                        int32_t{proposal->backup}, proposal->depthSlot);
    ReportUnwritten(result, "depth chart swap");
}

void DropWeeklyGoal(int32_t kind)
{
    WeeklyGoalList list;
    if (WeeklyGoalsLoad(list) != DbResult::Ok)
        return;
    const uint32_t count = WeeklyGoalsCount(list, kThisWeekSide);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const WeeklyGoal goal = *WeeklyGoalsEntry(list, i, kThisWeekSide);
        if (static_cast<int32_t>(goal.kind) == kind)
            continue;
        *WeeklyGoalsSlot(list, kept++, kThisWeekSide) = goal;
    }
    if (kept == count)
        return;
    WeeklyGoalsSetCount(list, kept, kThisWeekSide);
    ReportUnwritten(WeeklyGoalsSave(list), "week's goals");
}

void SetPhilosophy(int32_t philosophy)
{
    const SkivorId user = FranUserSkivorId();
    SkvrRow row;
    if (philosophy >= 0 && philosophy < kFirstDefensivePhilosophy) {
        if (row.Auqq(user) != philosophy)
            ReportUnwritten(DbExec("update SKVR set AUQQ = ? where CCID = ?"_q, philosophy, user), "philosophy");
    } else if (philosophy >= kFirstDefensivePhilosophy && philosophy <= kLastPhilosophy) {
        ReportUnwritten(DbExec("update SKVR set AUQB = ? where CCID = ?"_q, philosophy, user), "philosophy");
    } else {
        return;
    }
    // The game plan's play groups weigh run and pass by the philosophy, so the user's plan is set up again.
    pending::OfficeUserGamePlanSetup();
}

constexpr auto kStaffMeetingTask = TaskType::WeeklyStaffMeeting;
constexpr auto kOpenTimeTask = TaskType::OpenTime;
constexpr int32_t kInterviewLength = 0;  // the type's own
constexpr int32_t kFirstRoleDetail = 27;
// The kinds of a booked interview, as the staff's list of meetings keeps them: a staff member's promotion talk, a
// talk about his contract, and a candidate for a post.
constexpr int32_t kStaffPersonKind = 1;
constexpr int32_t kTalkedToPersonKind = 2;
constexpr int32_t kCandidateKind = 4;
constexpr uint32_t kInterviewLaterGroup = 1165;

/// Books the interview on the calendar and on the staff's list of meetings; false when the calendar has no room.
bool BookInterview(ConversationSession& session, SkivorId skivor, int32_t kind)
{
    Slot slot = 0;
    if (Season().ScheduleTask(TaskType::InterviewSkivor, kInterviewLength, skivor, &slot) != DbResult::Ok)
        return false;
    session.SetScheduledInterview({skivor, slot, kind});
    Session().AddPending(skivor, slot, static_cast<uint8_t>(kind));
    return true;
}

/// What a called candidate answers an offer that can't be taken up: every open post of the staff has its meeting
/// booked already, or the calendar has no open time left for one more.
constexpr int32_t kNoPostForCandidateTopic = 1222;
constexpr int32_t kNoTimeForCandidateTopic = 1223;

/// An interview put on the calendar: with the candidate whom the user has called about a post, or else with the
/// staff member of the user's team whose role the reply names. A candidate whom no open post waits for, or for whom
/// the calendar has no time, says so instead.
void ScheduleInterview(ConversationSession& session, int32_t detail)
{
    if (Season().GetTaskType() == kStaffMeetingTask)
        return;
    // The candidate is the one whom the call was made to; a stale mark of an earlier call names nobody here.
    const SkivorId candidate = Interview().candidate;
    if (candidate != kNoSkivor && TalkedToSkivor(session) == candidate) {
        bool booked = false;
        if (const DbResult read = Session().OpenPostsAllBooked(booked); read != DbResult::Ok)
            std::fprintf(stderr, "The staff's open posts could not be read (status %d): no interview is booked.\n",
                         static_cast<int32_t>(read));
        else if (booked)
            session.RedirectFollowUp(kNoPostForCandidateTopic);
        else if (!BookInterview(session, candidate, kCandidateKind))
            session.RedirectFollowUp(kNoTimeForCandidateTopic);
        else
            Season().TickTaskProgress();
        return;
    }
    const int32_t role = detail - kFirstRoleDetail;
    if (role < 0 || role >= static_cast<int32_t>(kStaffPostCount))
        return;
    const std::optional<SkivorId> member = FranSkivorByTeamRole(FranUserTeamId(), static_cast<StaffPost>(role));
    if (member && BookInterview(session, *member, kStaffPersonKind))
        Season().TickTaskProgress();
}

/// At the end of a staff meeting: the talked-to skivor's interview before the staff week is over, or later.
void ScheduleInterviewAtEnd(ConversationSession& session)
{
    if (Season().GetTaskType() != kStaffMeetingTask)
        return;
    const std::optional<TaskRow> open = Season().FindTaskAfter(kOpenTimeTask);
    const std::optional<SkivorId> skivor = TalkedToSkivor(session);
    if (open && skivor && open->slot < CalEventSlot(Milestone::StaffWeekEnd) &&
        BookInterview(session, *skivor, kTalkedToPersonKind))
        return;
    session.AddResult(session.CurrentSlot(), kInterviewLaterGroup);
    ConversationHostBound().RefreshTaskList();
}

void ReleaseWhileSimming(ConversationSession& session)
{
    if (!Season().IsSimming())
        return;
    const std::optional<SkivorId> skivor = TalkedToSkivor(session);
    if (!skivor)
        return;
    std::string first;
    std::string last;
    if (DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last, *skivor) == DbResult::Ok) {
        SkvrRow row;
        ConversationHostBound().Ticker(
            SkivorTickerText(LookupUiText("SL41"), first + " " + last, StaffPostAbbreviation(row.Role(*skivor))));
    }
    ReportUnwritten(SkivorRelease(FranSkivorTeam(*skivor), *skivor), "release of the skivor");
    FranUserSkivorReset();
    RecheckGoals();
}

/// Hands the talked-to person over to the office's conversation view in the tasks that have one.
void ShowMeeting(ConversationSession& session)
{
    constexpr int32_t kStaffMeetingTask = 6;
    constexpr int32_t kSummaryTask = 12;
    constexpr int32_t kCallbackTask = 80;
    constexpr int32_t kOwnerConversation = 27;
    constexpr int32_t kPlayerConversation = 29;
    constexpr int32_t kStaffConversation = 28;
    constexpr int32_t kCallbackConversation = 33;
    if (Season().IsSimming())
        return;
    ConversationHost& host = ConversationHostBound();
    const auto type = static_cast<int32_t>(Season().GetCurrentTaskRow().type);
    if (type == kStaffMeetingTask || type == kSummaryTask) {
        host.NormalInput();
        host.RefreshTaskList();
        host.SetMeetingMarker(true);
        const TalkerKind kind = session.CallerKindOf();
        host.ShowOfficeConversation(kind == TalkerKind::Owner    ? kOwnerConversation
                                    : kind == TalkerKind::Player ? kPlayerConversation
                                                                 : kStaffConversation);
        session.Address(0);
        // The staff member has made his report: once the talk is over the meeting breaks up.
        CurrentTaskObject().RequestLeave();
    } else if (type == kCallbackTask) {
        session.Address(0);
        host.ShowOfficeConversation(kCallbackConversation);
    }
}

constexpr int32_t kNegotiationGoTo = 24;
constexpr int32_t kOpenNegotiation = 14;

/// The talk goes on at the negotiation table: the player's or the skivor's, by what the negotiation is about.
void OpenNegotiationScreen(ConversationSession& session)
{
    constexpr int32_t kPlayerNegotiationScreen = 100;
    constexpr int32_t kSkivorNegotiationScreen = 114;
    constexpr int32_t kMainLevel = 2;
    constexpr int32_t kDeferredBatch = 2;
    ConversationHost& host = ConversationHostBound();
    host.NormalHud();
    const NegotiationSession* negotiation = ContractNegotiationCurrent();
    if (!negotiation)
        return;
    if (negotiation->kind != NegotiationKind::None)
        session.HandOverToNegotiation();
    if (negotiation->kind == NegotiationKind::Player)
        host.RequestScreen(kPlayerNegotiationScreen, kMainLevel, kDeferredBatch);
    else if (negotiation->kind == NegotiationKind::Skivor)
        host.RequestScreen(kSkivorNegotiationScreen, kMainLevel, kDeferredBatch);
}

/// The talk with an interviewed skivor is over, whether it ended in a deal or not: his interview may end.
void InterviewTalkOver()
{
    if (Season().GetTaskType() == TaskType::InterviewSkivor)
        TaskObjectOf(TaskType::InterviewSkivor).GoOn();
}

void DraftGoesOn()
{
    int32_t pick = 0;
    // Without the draft's state there is no pick to go on from.
    if (DbExec("select DPNM into ? from DRIN"_q, &pick) != DbResult::Ok ||
        std::ranges::find(kLastDraftPicks, pick) != std::end(kLastDraftPicks))
        return;
    TaskObjectOf(TaskType::DraftDay).GoOn();
}

/// The player whom the talk is about goes to the scouting task: onto the draft's scouting list while it is kept, else
/// onto the players whom the scout looks at first. A task that takes no players leaves him alone.
void ScoutingPick(const ConversationSession& session)
{
    if (session.ObjectPlayer() == kNoTalkPlayer)
        return;
    bool taken = false;
    ReportUnwritten(TaskObjectOf(TaskType::ScoutPlayers).PickPlayer(session.ObjectPlayer(), taken), "scouting pick");
}

/// The kinds of the coin toss's option messages, as the match numbers them.
enum class TossOption : int32_t { Call = 1, FirstChoice = 2, SecondChoice = 3 };

/// A reply's answer as the toss reads it: the first answer (0) is 1.
[[nodiscard]] constexpr int32_t TossAnswer(int32_t value)
{
    return value == 0 ? 1 : 0;
}

void SendTossOption(TossOption kind, int32_t side, int32_t value)
{
    if (!ConversationHostBound().MatchOptionMessage(static_cast<int32_t>(kind), side, value))
        std::fprintf(stderr, "The coin toss's option %d could not be sent to the match.\n", static_cast<int32_t>(kind));
}

/// The user's first choice of the toss, made for the side that is not the computer's. A linked match then waits no
/// longer, unless the stadium is a dome: there the end is not chosen, and the choosing screen goes.
void TossFirstChoice(int32_t value)
{
    ConversationHost& host = ConversationHostBound();
    SendTossOption(TossOption::FirstChoice, host.PctlHomeSideIsCpu() ? 1 : 0, TossAnswer(value));
    if (!IsOnlineMatchMode())
        return;
    constexpr int32_t kMainLevel = 2;
    if (host.StadiumStryIsOne())
        host.CloseLevel(kMainLevel);
    else
        host.MatchOptionWaitClear(TossAnswer(value) != 0);
}

/// The user's call of the coin; the call rides in the side's place, as the toss reads it.
void TossCall(int32_t value)
{
    ConversationHost& host = ConversationHostBound();
    SendTossOption(TossOption::Call, TossAnswer(value), 0);
    if (IsOnlineMatchMode())
        host.MatchOptionWaitClear(TossAnswer(value) != 0);
}

/// The user's choice of the end, sent as whether the wind favours it; the choosing screen goes.
void TossSecondChoice(int32_t value)
{
    ConversationHost& host = ConversationHostBound();
    const bool windFavours = host.WindSideChoice(TossAnswer(value));
    SendTossOption(TossOption::SecondChoice, host.PctlHomeSideIsCpu() ? 1 : 0, windFavours ? 1 : 0);
    constexpr int32_t kMainLevel = 2;
    host.CloseLevel(kMainLevel);
    if (IsOnlineMatchMode())
        host.MatchOptionWaitClear(windFavours);
}

}  // namespace

void ExtLogicAction(ConversationSession& session, const ConversationAction& action)
{
    ConversationHost& host = ConversationHostBound();
    const int32_t value = action.value;
    switch (static_cast<ActionOp>(action.op)) {
    case ActionOp::RecheckGoals:
        RecheckGoals();
        break;
    case ActionOp::FillVacancies:
        FillVacancies(session);
        break;
    case ActionOp::LowerRating:
    case ActionOp::RaiseRating:
    case ActionOp::SetRating:
    case ActionOp::MaybeLowerRating:
    case ActionOp::MaybeRaiseRating: {
        const auto op = static_cast<ActionOp>(action.op);
        int32_t change = op == ActionOp::LowerRating || op == ActionOp::MaybeLowerRating ? -value : value;
        if ((op == ActionOp::MaybeLowerRating || op == ActionOp::MaybeRaiseRating) &&
            core::RandomInRange(core::RandomStream::Game, kPercent) < kCoinPercent)
            change = 0;
        // The plain changes are the head skivor's own; the chancy ones are those of whoever is spoken to.
        const bool chancy = op == ActionOp::MaybeLowerRating || op == ActionOp::MaybeRaiseRating;
        ChangeStaffRating(chancy ? session.CurrentSlot() : kUserParticipant, action.detail, change,
                          op == ActionOp::SetRating);
        // The reaction follows what the reply meant to do, not the sign of the amount: a raising is always taken
        // well, a lowering badly unless it lowers by nothing.
        const bool raising = op == ActionOp::RaiseRating || op == ActionOp::MaybeRaiseRating;
        if (raising)
            host.React(true);
        else if (op != ActionOp::SetRating && change != 0)
            host.React(false);
        break;
    }
    case ActionOp::DraftGoesOn:
        DraftGoesOn();
        break;
    case ActionOp::Resume:
        if (!Season().IsSimming()) {
            host.SetMeetingMarker(false);
            host.SetResume();
        }
        InterviewTalkOver();
        break;
    case ActionOp::LowerTrust:
        ChangeTrust(session, -value, false);
        break;
    case ActionOp::RaiseTrust:
        ChangeTrust(session, value, value >= 0);
        break;
    case ActionOp::ReleaseTalkedTo:
        ReleaseTalkedTo(session);
        break;
    case ActionOp::ComputerKeepsDepth:
        SetUserFlag("CFRR"_cc, value, "");
        break;
    case ActionOp::ComputerResigns:
        SetUserFlag("CFRP"_cc, value, "SL90");
        break;
    case ActionOp::ComputerDrafts:
        SetUserFlag("CFDA"_cc, value, "");
        break;
    case ActionOp::ComputerSignsFreeAgents:
        SetUserFlag("CFFA"_cc, value, "SL91");
        break;
    case ActionOp::ComputerSignsPicks:
        SetUserFlag("CFDP"_cc, value, "");
        host.SetInteractionKind(0);
        break;
    case ActionOp::ComputerFillsRoster:
        SetUserFlag("CFFR"_cc, value, "");
        host.SetInteractionKind(0);
        break;
    case ActionOp::GoTo:
        if (action.detail == kNegotiationGoTo && value == kOpenNegotiation)
            OpenNegotiationScreen(session);
        else
            ConversationGoTo(action.detail, value);
        break;
    case ActionOp::AdvanceTask:
        Season().TickTaskProgress();
        break;
    case ActionOp::OwnerFires:
        UserLeaves(session, true);
        break;
    case ActionOp::UserQuits:
        UserLeaves(session, false);
        break;
    case ActionOp::ModeRecorded:
        // He stays: at the year's end he signs again with his own team on the terms that the owner offered.
        Session().RecordOwnTeam(CareerMode::Leaving);
        CheckConsistency(Season().RefreshPendingEvents() == DbResult::Ok, "UNEMPLOYMENT NOT CLEARED");
        break;
    case ActionOp::ModeRecordedQuietly:
        Session().RecordOwnTeam(CareerMode::ReSigning);
        break;
    case ActionOp::ReplaceStaff:
        ReplaceStaff(session);
        break;
    case ActionOp::ScoutingPick:
        ScoutingPick(session);
        break;
    case ActionOp::SidelinePlayerList:
        pending::PlayerListMessageSend(action.detail);
        break;
    case ActionOp::ScoutingUpdate:
        ReportUnwritten(TaskObjectOf(TaskType::ScoutPlayers).RefreshScoutingList(), "scouting list");
        break;
    case ActionOp::ScoutPlayer:
        // A player already on the scouting list stays on it once.
        if (session.ObjectPlayer() != kNoTalkPlayer &&
            !DbExists("select * from PTBS where PGID = ?"_q, int32_t{session.ObjectPlayer()}))
            ReportUnwritten(DbExec("insert into PTBS set PGID = ?"_q, int32_t{session.ObjectPlayer()}),
                            "scouting list entry");
        break;
    case ActionOp::OpenYearlyGoals:
        ReportUnwritten(GoalsActivate(), "year's goals");
        break;
    case ActionOp::SwapDepth:
        SwapDepth(session);
        break;
    case ActionOp::TossFirstChoice:
        TossFirstChoice(value);
        break;
    case ActionOp::TossCall:
        TossCall(value);
        break;
    case ActionOp::TossSecondChoice:
        TossSecondChoice(value);
        break;
    case ActionOp::CommitDeal:
        NegotiationCommitCurrent();
        break;
    case ActionOp::FranchiseTag:
        if (NegotiationSession* negotiation = ContractNegotiationCurrent())
            ReportUnwritten(negotiation->ApplyFranchiseTag(), "franchise tag");
        break;
    case ActionOp::CommitAndResume:
        NegotiationCommitCurrent();
        if (!Season().IsSimming()) {
            host.SetMeetingMarker(false);
            host.SetResume();
        }
        InterviewTalkOver();
        break;
    case ActionOp::ScheduleInterview:
        ScheduleInterview(session, action.detail);
        break;
    case ActionOp::MakeOffer:
        if (NegotiationSession* negotiation = ContractNegotiationCurrent()) {
            // A refused offer is the player's answer, which the talk tells; only an offer that can't be made is told
            // here.
            OfferStatus status = OfferStatus::Failed;
            ReportUnwritten(negotiation->OfferToPlayer(status), "offer");
        }
        RecheckGoals();
        break;
    case ActionOp::SignCandidate:
        if (NegotiationSession* negotiation = ContractNegotiationCurrent())
            ReportUnwritten(negotiation->SignSkivor(), "hire");
        break;
    case ActionOp::LowerTrait:
        ChangeTrait(action.detail, -value, false);
        break;
    case ActionOp::RaiseTrait:
        ChangeTrait(action.detail, value, false);
        break;
    case ActionOp::SetTrait:
        ChangeTrait(action.detail, value, true);
        break;
    case ActionOp::ReleaseWhileSimming:
        ReleaseWhileSimming(session);
        break;
    case ActionOp::WithdrawTender:
        if (NegotiationSession* negotiation = ContractNegotiationCurrent())
            ReportUnwritten(negotiation->WithdrawTender(), "withdrawal of the tender");
        break;
    case ActionOp::MoveTaskStage: {
        // 105 to 109 name the stages 2, 5, 8, 11 and 14 of the running task.
        constexpr int32_t kFirstStageCode = 105;
        constexpr int32_t kLastStageCode = 109;
        constexpr int32_t kFirstStage = 2;
        constexpr int32_t kStagesApart = 3;
        if (value >= kFirstStageCode && value <= kLastStageCode)
            TaskObjectOf(Season().GetTaskType()).MoveToStage(kFirstStage + kStagesApart * (value - kFirstStageCode));
        break;
    }
    case ActionOp::DropWeeklyGoal:
        DropWeeklyGoal(value);
        break;
    case ActionOp::SetPhilosophy:
        SetPhilosophy(value);
        break;
    case ActionOp::OwnerControl: {
        constexpr int32_t kOwnerControlDetail = 56;
        if (action.detail != kOwnerControlDetail)
            break;
        const int32_t on = value == 1 ? 1 : 0;
        if (DbExec("update OWNR set CFUC = ? where TGID = ?"_q, on, FranUserTeamId()) == DbResult::Ok && on == 1 &&
            host.OfficeRunning())
            host.Ticker(LookupUiText("SL93"));
        break;
    }
    case ActionOp::ShowMeeting:
        ShowMeeting(session);
        break;
    }
}

void ConversationEndActionRun(ConversationSession& session, const ConversationAction& action)
{
    ConversationHost& host = ConversationHostBound();
    switch (static_cast<ActionOp>(action.op)) {
    case ActionOp::DraftGoesOn:
        // At the talk's end the draft goes on whatever the pick.
        TaskObjectOf(TaskType::DraftDay).GoOn();
        host.SetInteractionKind(0);
        host.OpenDraftBoard();
        break;
    case ActionOp::Resume:
    case ActionOp::CommitAndResume:
        if (!Season().IsSimming() && session.CallerKindOf() != TalkerKind::None) {
            host.NormalInput();
            host.NormalHud();
            host.SetMeetingMarker(true);
            host.WalkMeetingCharactersToPlaces();
        }
        break;
    case ActionOp::ScheduleInterview:
        ScheduleInterviewAtEnd(session);
        break;
    case ActionOp::ShowMeeting:
        ShowMeeting(session);
        break;
    case ActionOp::GoTo:
        if (action.detail == kNegotiationGoTo && action.value == kOpenNegotiation)
            OpenNegotiationScreen(session);
        break;
    default:
        break;
    }
}

void ConversationGoTo(int32_t type, int32_t code)
{
    struct Row {
        int32_t type;
        int32_t code;
        int32_t view;  ///< -1: the screen is requested on a level instead
        int32_t screen;
        int32_t level;
    };
    constexpr int32_t kRequest = -1;
    constexpr Row kRows[] = {
        {19, 0, kRequest, 62, 3}, {19, 9, 4, 26, 0},   {19, 15, 2, 94, 0},         {19, 102, 4, 73, 0},
        {20, 103, 0, 39, 0},      {20, 104, 0, 39, 0}, {20, 110, kRequest, 91, 2}, {24, 5, 0, 37, 0},
        {24, 8, 0, 29, 0},        {24, 101, 0, 29, 0}, {24, 15, 2, 94, 0},         {24, 17, 0, 27, 0},
        {24, 103, 0, 39, 0},      {24, 104, 0, 39, 0},
    };
    ConversationHost& host = ConversationHostBound();
    if (type == 19 && code == 1) {
        host.SetPendingView(1, 3);
        return;
    }
    if (type == 20 && code == 0) {
        constexpr int32_t kFrameLevel = 3;
        // Dated to the calendar's first slot: the receipt belongs to the making of the skivor, and the first purge
        // of the running career takes it away.
        constexpr MailExpiry kCreationOnly = 1;
        host.CloseLevel(kFrameLevel);
        CheckConsistency(MailInbox::SendSimple(MailType::CreationNotice, kCreationOnly) == DbResult::Ok,
                         "CREATION NOTICE NOT SENT");
        return;
    }
    if (type == 21 && code == 0) {
        host.UpdateApprovalReport();
        return;
    }
    if (type == kNegotiationGoTo && code == kOpenNegotiation) {
        OpenNegotiationScreen(TheConversation());
        return;
    }
    const auto found = std::ranges::find_if(kRows, [&](const Row& r) { return r.type == type && r.code == code; });
    if (found == std::end(kRows))
        return;
    // Leaving the call's conversation screen, the office HUD comes back to its normal state first.
    constexpr int32_t kCallConversationScreen = 51;
    constexpr int32_t kMainLevel = 2;
    if (type == kNegotiationGoTo && code == 5 && host.ScreenShown(kCallConversationScreen, kMainLevel))
        host.NormalHud();
    if (code == 103 || code == 104)
        host.SetAlternateView(code == 103);
    if (code == 8 || code == 101)
        host.SetTaskViewMode(2);
    if (found->view == kRequest)
        host.RequestScreen(found->screen, found->level, 0);
    else
        host.SwitchView(found->view, found->screen);
    if (code == 15)
        host.SetInteractionKind(0);
}

}  // namespace franchise
