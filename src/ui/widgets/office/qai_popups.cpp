#include "ui/widgets/office/qai_popups.h"

#include "ui/office/skivor_report_card.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "franchise/data/game_state.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/records/exchange_sort.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/season/tasks/task_defs.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "match/control/side_control.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/team_slots.h"
#include "match/flow/state/game_messages.h"
#include "match/flow/state/scrimmage.h"
#include "pending/match.h"
#include "pending/playbooks.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/script/game_ui.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/office_hud_refresh.h"

namespace ui {

namespace {

using franchise::Milestone;
using franchise::Slot;
using franchise::TaskRow;
using franchise::TaskType;
using W = WidgetClass;
using namespace tdb::literals;

constexpr size_t kTaskNameShown = 18;
constexpr size_t kTextLimit = 31;
constexpr size_t kPhaseLabelLimit = 24;
constexpr Slot kDraftOpening = 48;
constexpr int32_t kStatusScreen = 88;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kConversationScreen = 59;

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::string ShownName(TaskType type)
{
    std::string name = franchise::TaskTypeName(type);
    if (name.size() > kTaskNameShown)
        name = franchise::FormatText("%.18s...", name);
    return Cut(name, kTextLimit);
}

std::string When(Slot slot)
{
    const franchise::DateTimeText when = franchise::CalFormatSlot(slot, franchise::ClockStyle::AmPm);
    return Cut(franchise::FormatText("%s %s", when.date, when.time), kTextLimit);
}

/// The first task from the slot on that is not a round marker.
std::optional<TaskRow> FirstRealTaskFrom(Slot slot)
{
    franchise::CalendarTable& tasks = *franchise::Season().CursorOfKind(franchise::CalendarKind::Tasks);
    tasks.Rewind();
    for (bool more = tasks.NextFromSlot(slot); more; more = tasks.Next()) {
        const TaskRow row = franchise::TaskRowOf(tasks.CurrentEntry());
        if (row.type != TaskType::RoundMarker)
            return row;
    }
    return std::nullopt;
}

/// The fly-out belongs to the HUD of the part that runs: the office's, else the match's; with neither, nothing changes.
void SetFlyOut(bool shown)
{
    if (Shell().IsOffFieldRunning())
        OfficeHudSetFlyOut(shown);
    else if (Shell().IsInGameRunning()) {
        pending::MatchHudSetFlyOut(shown);
        UiSetQaiClosed(!shown);
    }
}

kiv::KivValue* One()
{
    return kiv::KivNewInteger(1);
}

kiv::KivValue* FlyOutDisplayed(kiv::KivValue*, int32_t)
{
    SetFlyOut(true);
    return One();
}

kiv::KivValue* FlyOutHidden(kiv::KivValue*, int32_t)
{
    SetFlyOut(false);
    return One();
}

/// The road's word for the panel, which words its hint line by it.
std::string_view RoadWord(AdvanceRoad road)
{
    switch (road) {
    case AdvanceRoad::NextTask:
        return "next";
    case AdvanceRoad::TaskWork:
        return "work";
    case AdvanceRoad::Calendar:
        return "calendar";
    case AdvanceRoad::DraftBoard:
        return "board";
    case AdvanceRoad::DraftPicks:
        return "picks";
    }
    return "next";
}

/// The two tasks, and after them the way on from the task in hand.
kiv::KivValue* FlyUpData(kiv::KivValue*, int32_t)
{
    const std::array<std::string, 6> texts = QaiOfficeTasks();
    std::vector<kiv::KivValue*> items;
    for (const std::string& text : texts)
        items.push_back(kiv::KivNewString(text));
    items.push_back(kiv::KivNewString(RoadWord(QaiAdvanceRoad())));
    return kiv::KivNewArray(items);
}

kiv::KivValue* FlyUpAction(kiv::KivValue*, int32_t)
{
    QaiAdvanceTask();
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* FlyDownData(kiv::KivValue*, int32_t)
{
    franchise::WeeklyGoalList goals;
    if (franchise::WeeklyGoalsLoad(goals) != franchise::DbResult::Ok)
        franchise::WeeklyGoalsClear(goals);
    constexpr auto kThisWeek = static_cast<uint32_t>(franchise::GoalSide::Current);
    const uint32_t count = franchise::WeeklyGoalsCount(goals, kThisWeek);
    int32_t done = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (const franchise::WeeklyGoal* goal = franchise::WeeklyGoalsEntry(goals, i, kThisWeek);
            goal && goal->achieved)
            ++done;
    const std::string phase = Cut(franchise::WeeklyGoalCategoryTitle(), kPhaseLabelLimit);
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewInteger(static_cast<int32_t>(count)),
                                                        kiv::KivNewInteger(done), kiv::KivNewString(phase)});
}

kiv::KivValue* TrueList(kiv::KivValue*, int32_t)
{
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewBoolean(true)});
}

kiv::KivValue* StatusInit(kiv::KivValue* self, int32_t count)
{
    SkivorReportLoad();
    return TrueList(self, count);
}

kiv::KivValue* StatusData(kiv::KivValue*, int32_t)
{
    const SkivorReportCard& card = SkivorReportCurrent();
    std::vector<kiv::KivValue*> items;
    for (const uint8_t value : {card.Overall(), card.OwnerTrust(), card.StaffTrust()}) {
        items.push_back(kiv::KivNewInteger(value));
        items.push_back(kiv::KivNewInteger(0));
    }
    return kiv::KivNewArray(items);
}

kiv::KivValue* StatusExpand(kiv::KivValue* self, int32_t count)
{
    if (!ScreenRequestSubmit(kStatusScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr))
        std::fprintf(stderr, "The skivor's status screen could not be requested.\n");
    return TrueList(self, count);
}

/// The side that the user plays, as a side-control change names it: 1 unless it is side 0.
int32_t UserControlSide()
{
    return pending::GetUserSide() == 0 ? 0 : 1;
}

}  // namespace

void QaiSendSideControlChange(match::SideControlType type)
{
    std::unique_ptr<match::NetGameMessage> message =
        match::MakeGameMessageReceiver(match::GameMessageKind::SideControl);
    if (message == nullptr)
        return;
    match::SideControlChangeSet(*message, UserControlSide(), static_cast<int32_t>(type));
    if (!message->Send())
        std::fprintf(stderr, "The change of the user's side's control could not be sent.\n");
}

namespace {

/// The popup's instance of the calling widget; none when no such instance exists.
const WidgetController* GamedayInstance()
{
    constexpr size_t kPathLimit = 256;
    return WidgetInstanceController(W::SkivorQAIGamedayPopup, TextParam(0, kPathLimit));
}

/// The plain popup's two actions open the team menu (1) or the quarter's break screens (2) for the user's side.
kiv::KivValue* GamedayInit(kiv::KivValue*, int32_t count)
{
    const WidgetController* instance = GamedayInstance();
    if (instance != nullptr && instance->Kind() == ControllerKind::QaiGamedayFlyUp) {
        // The snap button brings up the pre-snap menu, unless the ball is to be kicked off or the play hands the
        // ball in a way of its own.
        constexpr int32_t kKickOffDown = 0;
        constexpr int32_t kOwnBallHandling = 3;
        if (QaiGamedayFlyUpController::SnapValid() && match::ScrimDown() != kKickOffDown &&
            match::DuringPlayKind() != kOwnBallHandling)
            match::SetSideControlType(UserControlSide(), match::SideControlType::PreSnapMenu);
        return kiv::KivNewBoolean(true);
    }
    constexpr int32_t kActionArgument = 1;
    if (count > kActionArgument) {
        switch (GameScriptObject::GetParamInt(kActionArgument)) {
        case 1:
            QaiSendSideControlChange(match::SideControlType::QuarterBreak);
            break;
        case 2:
            QaiSendSideControlChange(match::SideControlType::TeamMenu);
            break;
        default:
            break;
        }
    }
    return kiv::KivNewBoolean(true);
}

/// The snap button: the user's side goes to its pause menu, unless a drill is run.
kiv::KivValue* GamedayPress(kiv::KivValue* self, int32_t count)
{
    if (!pending::PracticeDrillActive())
        QaiSendSideControlChange(match::SideControlType::PauseMenu);
    return TrueList(self, count);
}

/// The user's team's most tired players, named and with their freshness: every second one of the six most tired,
/// from the second on.
kiv::KivValue* GamedayTiredPlayers(kiv::KivValue*, int32_t)
{
    struct Fresh {
        franchise::PlayerId player;
        std::string name;
        float freshness;
    };
    constexpr float kFull = 100.0f;
    constexpr size_t kLastNameLimit = 14;
    constexpr size_t kFirstNameLimit = 12;
    constexpr size_t kShownNameLimit = 29;
    constexpr std::array<size_t, 3> kShownPlaces{1, 3, 5};
    const franchise::TeamId team = match::TeamSlotTeam(pending::GetUserSide() == 1 ? 1 : 0);
    std::vector<Fresh> players;
    franchise::PlayerId player = franchise::kNoPlayer;
    std::string last;
    std::string first;
    franchise::DbScan rows("select PGID into ?, PLNA into ?, PFNA into ? from PLGA where TGID = ?"_q, &player, &last,
                           &first, team);
    while (rows.Next()) {
        const std::string name =
            franchise::FormatText("%s, %s", Cut(last, kLastNameLimit), Cut(first, kFirstNameLimit));
        players.push_back(
            {player, franchise::UpperCased(Cut(name, kShownNameLimit)), kFull - match::FatigueOf(player) * kFull});
    }
    if (rows.Result() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The gameday popup cannot read the match's players.\n");
    franchise::ExchangeSort(players,
                            [](const Fresh& later, const Fresh& held) { return later.freshness < held.freshness; });
    std::vector<kiv::KivValue*> items;
    for (const size_t place : kShownPlaces) {
        const bool shown = place < players.size();
        items.push_back(kiv::KivNewString(shown ? players[place].name : std::string{}));
        items.push_back(
            kiv::KivNewString(shown ? franchise::FormatText("%.0f", players[place].freshness) : std::string{}));
    }
    return kiv::KivNewArray(items);
}

struct QaiRow {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr QaiRow kQaiNatives[] = {
    {W::SkivorQAIHub, "FlyOutDisplayed", FlyOutDisplayed},
    {W::SkivorQAIHub, "FlyOutHidden", FlyOutHidden},
    {W::SkivorQAIHub, "OnQAIInit", FlyOutHidden},
    {W::SkivorQAIHub, "OnQAIShutdown", FlyOutHidden},
    {W::SkivorQAIOfficeFlyUp, "GetData", FlyUpData},
    {W::SkivorQAIOfficeFlyUp, "OnActionPush", FlyUpAction},
    {W::SkivorQAIOfficeFlyDown, "GetData", FlyDownData},
    {W::SkivorQAIAttributesStatus, "OnInit", StatusInit},
    {W::SkivorQAIAttributesStatus, "OnShutdown", TrueList},
    {W::SkivorQAIAttributesStatus, "GetData", StatusData},
    {W::SkivorQAIAttributesStatus, "Expand", StatusExpand},
    {W::SkivorQAIGamedayPopup, "OnInit", GamedayInit},
    {W::SkivorQAIGamedayPopup, "OnShutdown", TrueList},
    {W::SkivorQAIGamedayPopup, "OnPress", GamedayPress},
    {W::SkivorQAIGamedayPopup, "GetData", GamedayTiredPlayers},
};

}  // namespace

QaiGamedayFlyUpController::QaiGamedayFlyUpController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path), valid_(SnapValid())
{
    Tell();
}

bool QaiGamedayFlyUpController::SnapValid()
{
    constexpr int32_t kKickOffDown = 0;
    return !franchise::IsOnlineMatchMode() && match::CurrentPlayPhase() == match::PlayPhase::PrePlay &&
           (match::ScrimDown() != kKickOffDown || match::ScrimOffenseSide() == UserControlSide());
}

bool QaiGamedayFlyUpController::WantsUpdate()
{
    return SnapValid() != valid_;
}

void QaiGamedayFlyUpController::Update()
{
    valid_ = SnapValid();
    Tell();
}

void QaiGamedayFlyUpController::Tell()
{
    (void)Call(valid_ ? "VisOnSnapValid" : "VisOnSnapInvalid");  // a widget without the function shows no change
}

kiv::KivHostFunction QaiNative(WidgetClass widgetClass, std::string_view native)
{
    for (const QaiRow& row : kQaiNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

std::array<std::string, 6> QaiOfficeTasks()
{
    const franchise::SeasonManager& season = franchise::Season();
    const TaskRow& current = season.GetCurrentTaskRow();
    std::array<std::string, 6> texts{franchise::LookupUiText("CR0C", kTextLimit), ShownName(current.type),
                                     When(current.slot), franchise::LookupUiText("CR0A", kTextLimit)};
    if (const std::optional<TaskRow> aim = season.TaskAtOrAfter(current.End())) {
        const TaskRow stop = season.NextStop(*aim);
        if (const std::optional<TaskRow> next = FirstRealTaskFrom(stop.slot)) {
            texts[4] = ShownName(next->type);
            texts[5] = When(next->slot);
        }
    }
    return texts;
}

namespace {

/// An interview whose talk shows nowhere: the screens have settled, and neither the talk's screen nor a switch to it
/// is waiting. The room then stands with nobody to answer, and only the user can move the day on.
bool InterviewTalkLost()
{
    const ScreenLevelManager* levels = GetScreenLevelManager();
    if (levels == nullptr || !levels->LevelsIdle() || OfficeViewDeferredPending())
        return false;
    return !levels->IsScreenOnLevel(kConversationScreen, kScreenLevel);
}

/// Whether the interview in hand has lost its talk while it still runs: the advance may then end it.
bool InterviewLost()
{
    const franchise::SeasonManager& season = franchise::Season();
    // Once the interview has asked for the next task itself, that request stands alone.
    return season.GetRunState() == franchise::RunState::TaskRunning && season.IsTaskInProgress() && InterviewTalkLost();
}

/// The advance ends an interview that has lost its talk: the talk that nobody can answer is dropped, and the task
/// ends as it does when the candidate leaves.
void EndLostInterview()
{
    franchise::ConversationSession& talk = franchise::TheConversation();
    if (talk.IsBusy())
        talk.End(franchise::ConversationHooks::Ending::Abandon);
    franchise::Season().BeginTask();
}

/// What the advance does with the task in hand.
enum class Advance {
    Begin,           ///< the next task begins
    AskEnd,          ///< the user is asked whether he is done with the task: the walk, a task short of its count, or
                     ///< one all done that he said NO to ending
    EndInterview,    ///< an interview that lost its talk ends
    CalendarClosed,  ///< after the draft the calendar is the user's only way on
    CannotSkip,      ///< the task ends by itself, or by the work that it waits for
    DraftBoard,      ///< the draft's second day runs its picks on the board up to the user's turn
};

/// The draft's second day, which neither the advance nor the calendar may skip: while a computer team is on the
/// clock the advance brings up the board, on which the picks come one a tick until the user's team is on the clock;
/// once the day's last pick is made the advance ends it, as the question at its end does.
Advance DraftSecondDay()
{
    const franchise::DraftDayTask& draft = franchise::DraftDay();
    switch (draft.ClockState()) {
    case franchise::DraftDayTask::Clock::Done:
        return Advance::Begin;
    case franchise::DraftDayTask::Clock::Cpu:
        return draft.BoardShown() ? Advance::CannotSkip : Advance::DraftBoard;
    default:
        return Advance::CannotSkip;
    }
}

Advance AdvanceNow()
{
    const franchise::SeasonManager& season = franchise::Season();
    const TaskRow& current = season.GetCurrentTaskRow();
    // A visit that breaks into the day (the owner or a skivor dropping by) waits for nothing once it has begun, and
    // nothing else ends it: left to the after-draft rule it would hold the career in that room for good.
    if (current.type == TaskType::OwnerVisit || current.type == TaskType::StaffVisit)
        return Advance::Begin;
    const Slot draftEnd = franchise::CalEventSlot(Milestone::DraftEnd);
    if (draftEnd < current.slot)
        return Advance::CalendarClosed;
    const Slot draftStart = franchise::CalEventSlot(Milestone::DraftStart);
    switch (current.type) {
    case TaskType::OpenTime:
    case TaskType::WeeklyStaffMeeting:
    case TaskType::OwnerMeeting:
        return Advance::Begin;
    case TaskType::DraftDay:
        return current.slot < draftStart + kDraftOpening || current.slot >= draftEnd ? Advance::Begin
                                                                                     : DraftSecondDay();
    case TaskType::InterviewSkivor:
        return InterviewLost() ? Advance::EndInterview : Advance::CannotSkip;
    case TaskType::Orientation:
        return Advance::AskEnd;
    case TaskType::PlayDesigner:
        // Its work is done on the play designer's screen: while nothing there counts it, the user goes on without;
        // once it does, short of its count he is asked, as for any task that counts its work.
        return pending::PlayDesignerCountsWork() && !OfficeCountedTaskMayEnd() ? Advance::AskEnd : Advance::Begin;
    default:
        // A task that counts its work ends once it is done, as the end-of-task question would end it; short of its
        // count it ends once the user says that he is done with it.
        if (OfficeCountedTaskMayEnd())
            return Advance::Begin;
        if (OfficeTaskEndsAtUsersWord())
            return Advance::AskEnd;
        // A task that cannot be skipped (a meeting, say) is asked to end by the office once all of it is done: after a
        // NO to that question, the advance puts it again rather than refuse.
        return OfficeTaskEndDeclined() ? Advance::AskEnd : Advance::CannotSkip;
    }
}

}  // namespace

void QaiAdvanceTask()
{
    // A question up or on its way is answered first: a second advance would ask it again behind itself, or move the
    // task on beneath it, and a run of presses would stack the questions that it answers.
    if (GenPopBusy())
        return;
    switch (AdvanceNow()) {
    case Advance::Begin:
        franchise::Season().BeginTask();
        return;
    case Advance::AskEnd:
        // The walk, a task short of its count, or one all done whose question he declined, asks whether the user is
        // done only at his word.
        OfficeOfferTaskEnd("SC18", "07CR");
        return;
    case Advance::EndInterview:
        EndLostInterview();
        return;
    case Advance::CalendarClosed:
        GenPopShowInfo("E302", "E301");
        return;
    case Advance::CannotSkip:
        GenPopShowInfo("E303", "E301");
        return;
    case Advance::DraftBoard:
        franchise::DraftDay().ShowBoard(true);
        return;
    }
}

bool QaiAdvanceOpen()
{
    const Advance advance = AdvanceNow();
    return advance != Advance::CalendarClosed && advance != Advance::CannotSkip;
}

AdvanceRoad QaiAdvanceRoad()
{
    switch (AdvanceNow()) {
    case Advance::CalendarClosed:
        return AdvanceRoad::Calendar;
    case Advance::CannotSkip:
        // On the draft's second day the user's own pick, or the board that is up, moves the draft on.
        return franchise::Season().GetTaskType() == TaskType::DraftDay ? AdvanceRoad::DraftPicks
                                                                       : AdvanceRoad::TaskWork;
    case Advance::DraftBoard:
        return AdvanceRoad::DraftBoard;
    default:
        return AdvanceRoad::NextTask;
    }
}

}  // namespace ui
