#include "franchise/office/conversation/conversation_actions.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/skivors/skivor_contracts.h"

#include <algorithm>

namespace franchise {
namespace {

enum class ActionOp : int32_t {
    RecheckGoals = 1,
    FillVacancies = 3,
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
constexpr int32_t kModeRecorded = 2;
constexpr int32_t kModeQuiet = 3;
constexpr int32_t kModeFired = 5;
constexpr int32_t kCoinPercent = 50;
constexpr int32_t kPercent = 100;

/// The position ratings that rating kinds 6 to 14 of a staff slot name.
constexpr std::array<int32_t, 9> kRatingKindPositions = {0, 1, 3, 4, 12, 7, 14, 16, 19};
constexpr int32_t kFirstPositionKind = 6;

bool InMeetingTask()
{
    const auto type = static_cast<int32_t>(Season().GetCurrentTaskRow().type);
    return std::ranges::find(kMeetingTaskTypes, type) != std::end(kMeetingTaskTypes);
}

void RecheckGoals()
{
    if (InMeetingTask())
        return;
    // A failed measurement leaves last week's state on the HUD; the conversation goes on regardless.
    (void)WeeklyGoalsUpdate(GoalNotices::Shown);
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
        host.Ticker(ticker);
}

/// A staff member's position rating by rating kind, for the slots that stand for a role.
void ChangeStaffRating(int32_t slot, int32_t kind, int32_t change, bool setTo)
{
    const StaffPost role = SlotRole(slot);
    const int32_t index = kind - kFirstPositionKind;
    if (role == StaffPost::None || index < 0 || index >= static_cast<int32_t>(kRatingKindPositions.size()))
        return;
    const std::optional<SkivorId> skivor = FranSkivorByTeamRole(FranUserTeamId(), role);
    if (!skivor)
        return;
    SkvrRow row;
    const auto position = static_cast<Position>(kRatingKindPositions[static_cast<size_t>(index)]);
    const int32_t now = row.PositionRating(*skivor, position);
    const int32_t rating = std::clamp(setTo ? change : now + change, 0, kHighestRating);
    (void)row.SetPositionRating(*skivor, position, rating);
}

void ChangeTrust(ConversationSession& session, int32_t change)
{
    const int32_t slot = session.CurrentSlot();
    session.SetTrustOf(slot, session.TrustOf(slot) + change);
    ConversationHostBound().React(change > 0);
}

void ReleaseTalkedTo(ConversationSession& session)
{
    if (const std::optional<SkivorId> skivor = TalkedToSkivor(session))
        (void)SkivorRelease(FranSkivorTeam(*skivor), *skivor);
    RecheckGoals();
}

void FillVacancies(ConversationSession& session)
{
    const TeamId team = FranUserTeamId();
    for (const StaffPost post : SkvrRow::VacantRoles(team)) {
        SkivorId holder = kNoSkivor;
        (void)StaffHireForPosition(team, post, holder);
    }
    session.SharedFlags().vacancy.fill(false);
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
        (void)SkivorFire(user);
    else
        (void)SkivorQuit(user, FranUserTeamId());
    FranUserSkivorReset();
    session.SetMode(kModeFired);
    host.SetMeetingMarker(false);
    if (!fired)
        host.Ticker("SL49");
}

void DraftGoesOn()
{
    int32_t pick = 0;
    (void)DbExec("select DPNM into ? from DRIN"_q, &pick);
    if (std::ranges::find(kLastDraftPicks, pick) != std::end(kLastDraftPicks))
        return;
    bool finished = false;
    (void)DraftAdvancePick(finished);
}

}  // namespace

void ConversationActionRun(ConversationSession& session, const ConversationAction& action)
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
            FranRandom(0, kPercent) < kCoinPercent)
            change = 0;
        ChangeStaffRating(session.CurrentSlot(), action.detail, change, op == ActionOp::SetRating);
        if (op != ActionOp::SetRating && value != 0)
            host.React(change > 0);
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
        break;
    case ActionOp::LowerTrust:
        ChangeTrust(session, -value);
        break;
    case ActionOp::RaiseTrust:
        ChangeTrust(session, value);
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
        session.SetMode(kModeRecorded);
        break;
    case ActionOp::ModeRecordedQuietly:
        session.SetMode(kModeQuiet);
        break;
    case ActionOp::ShowMeeting:
        break;
    }
}

void ConversationEndActionRun(ConversationSession&, const ConversationAction& action)
{
    constexpr int32_t kNegotiationType = 24;
    constexpr int32_t kNegotiationCode = 14;
    ConversationHost& host = ConversationHostBound();
    switch (static_cast<ActionOp>(action.op)) {
    case ActionOp::DraftGoesOn:
        DraftGoesOn();
        host.SetInteractionKind(0);
        host.OpenDraftBoard();
        break;
    case ActionOp::Resume:
        if (!Season().IsSimming()) {
            host.NormalHud();
            host.SetMeetingMarker(true);
        }
        break;
    case ActionOp::GoTo:
        if (action.detail == kNegotiationType && action.value == kNegotiationCode)
            ConversationGoTo(kNegotiationType, kNegotiationCode);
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
        host.CloseLevel(kFrameLevel);
        return;
    }
    const auto found = std::ranges::find_if(kRows, [&](const Row& r) { return r.type == type && r.code == code; });
    if (found == std::end(kRows))
        return;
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
