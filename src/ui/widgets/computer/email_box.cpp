#include "ui/widgets/computer/email_box.h"
#include "ui/saves/jump_save_prompt.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/task_defs.h"
#include "tdb/query.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/frame_listeners.h"
#include "ui/script/game_script_object.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/framework/widget_controller.h"
#include "ui/widgets/framework/widget_factories.h"
#include "ui/widgets/framework/widget_natives.h"

namespace ui {

namespace {

using franchise::Milestone;
using franchise::Slot;
using franchise::TaskRow;
using franchise::TaskType;
using namespace tdb::literals;

constexpr int32_t kListedSlots = 18;
constexpr Slot kSlotsPerWeek = 336;
constexpr Slot kDraftOpening = 48;  ///< the first day of the draft, when its picks are under way
constexpr float kHoursPerSlot = 0.5F;
constexpr size_t kSenderShown = 13;  ///< also the precision of the cut sender's format
constexpr size_t kDescriptionLimit = 512;
constexpr size_t kInterviewerLimit = 17;
constexpr int32_t kRunningTaskReached = 5;
constexpr int32_t kYesAnswer = 1;
constexpr TaskType kMeetingFlowTask = TaskType::FirstCombine;  ///< chosen on the calendar, it opens as a meeting

struct EmailBoxState {
    std::unique_ptr<franchise::MailInbox> inbox;
    int32_t count = 0;
    /// The calendar list's rows: for each task in the window from the cursor, the first slot it is listed at.
    std::vector<Slot> listed;
    std::optional<CalendarChoice> choice;
    std::optional<franchise::RowId> askedJump;  ///< the day-off jump that waits for the user's answer
    bool askedSaveFirst = false;
};
// Kept for the program's whole life: an inbox still open at exit must not be closed by a static destructor, which
// would run its deletions after the database has gone. Leaving the box closes it.
EmailBoxState& box = *new EmailBoxState;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* List(std::vector<kiv::KivValue*> items)
{
    return kiv::KivNewArray(items);
}

bool Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index) != nullptr;
}

EmailViewMode Mode()
{
    return EmailBoxViewMode();
}

const EmailBoxController* LastBox()
{
    return dynamic_cast<const EmailBoxController*>(CurrentWidgetInstance(WidgetClass::SkivorEmailBox));
}

Slot Cursor()
{
    return CalendarSelectionState().selected;
}

std::optional<TaskRow> EntryAt(Slot slot)
{
    return franchise::Season().TaskCovering(slot);
}

Slot EventSlot(Milestone milestone)
{
    return franchise::CalEventSlot(milestone);
}

bool Between(Slot slot, Milestone first, Milestone end)
{
    return slot >= EventSlot(first) && slot < EventSlot(end);
}

// Mail.

void OpenInbox()
{
    if (!box.inbox) {
        box.inbox = std::make_unique<franchise::MailInbox>();
        SetEmailBoxInbox(box.inbox.get());
    }
    if (!franchise::InSkivorCreation() && franchise::MailInbox::PurgeExpired() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The expired mails could not be cleared.\n");
    if (box.inbox->Load() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The inbox could not be read.\n");
    box.count = franchise::MailInbox::Count();
}

void CloseInbox()
{
    if (box.inbox && box.inbox->Close() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The mails marked for deletion could not all be deleted.\n");
    SetEmailBoxInbox(nullptr);
    box.inbox.reset();
    box.count = 0;
}

std::string SenderShown(const std::string& sender)
{
    if (sender.size() <= kSenderShown)
        return sender;
    return franchise::FormatText("%.13s...", sender);
}

kiv::KivValue* MailHeaderRows()
{
    std::vector<kiv::KivValue*> rows;
    if (box.count == 0 || !box.inbox) {
        rows.push_back(
            List({kiv::KivNewInteger(0), kiv::KivNewBoolean(false), kiv::KivNewBoolean(true), kiv::KivNewString(""),
                  kiv::KivNewString(""), kiv::KivNewString(""), kiv::KivNewString("")}));
        return kiv::KivNewArray(rows);
    }
    for (int32_t i = 0; i < box.count; ++i) {
        const franchise::MailHeader header = box.inbox->GetHeader(i);
        rows.push_back(List({kiv::KivNewInteger(i), kiv::KivNewBoolean(header.read), kiv::KivNewBoolean(header.expired),
                             kiv::KivNewString(header.subject), kiv::KivNewString(header.sender),
                             kiv::KivNewString(SenderShown(header.sender)), kiv::KivNewString(header.date)}));
    }
    return kiv::KivNewArray(rows);
}

// The calendar list.

/// Where the list of the cursor's day begins: today at the cursor, which is now unless the user has moved it; any
/// other day at its first task. The cursor of another day keeps the time of day that it was moved from, and a list
/// from there would hide the tasks of that day's morning.
Slot ListStart()
{
    const Slot cursor = Cursor();
    const Slot dayStart = franchise::CalDayStart(cursor);
    if (dayStart == franchise::CalDayStart(franchise::Season().CurrentSlot()))
        return cursor;
    const std::optional<TaskRow> first = EntryAt(dayStart);
    if (first && first->slot < dayStart + franchise::kSlotsPerDay)
        return std::max(first->slot, dayStart);
    return dayStart;
}

/// The calendar list looks at the slots of a window from the start of the cursor's day but lists each task once, at
/// the first slot of the window that it holds: a task of several half hours would otherwise fill the list with
/// repeats of itself and push the tasks after it out of sight. The user's game day ends the list.
std::vector<Slot> ListCalendarTasks()
{
    const Slot from = ListStart();
    std::vector<Slot> rows;
    std::optional<franchise::RowId> previous;
    for (int32_t offset = 0; offset < kListedSlots; ++offset) {
        const auto slot = static_cast<Slot>(from + offset);
        const std::optional<TaskRow> entry = EntryAt(slot);
        // Past the day's last task the calendar holds nothing until the next morning, whose first task belongs to
        // the next day's list and not to this one.
        if (!rows.empty() && entry && entry->slot >= franchise::CalDayStart(from) + franchise::kSlotsPerDay)
            break;
        const std::optional<franchise::RowId> id = entry ? std::optional(entry->id) : std::nullopt;
        if (!rows.empty() && id == previous)
            continue;
        previous = id;
        // A task that begins later in the window is listed at its own start, whose slot its menu acts on.
        rows.push_back(entry && entry->slot > slot && entry->slot < from + kListedSlots ? entry->slot : slot);
        if (entry && entry->type == TaskType::GameDay)
            break;
    }
    return rows;
}

int32_t CountCalendarSlots()
{
    box.listed = ListCalendarTasks();
    return static_cast<int32_t>(box.listed.size());
}

std::string EntryName(const TaskRow& entry, Slot slot)
{
    if (entry.type == TaskType::ScoutPlayers) {
        if (EventSlot(Milestone::CombineStart) >= slot && EventSlot(Milestone::CombineStart) < slot + kSlotsPerWeek)
            return franchise::LookupUiText("22CR");
        if (EventSlot(Milestone::CombineEnd) <= slot && EventSlot(Milestone::CombineEnd) + kSlotsPerWeek > slot)
            return franchise::LookupUiText("23CR");
    }
    if (entry.type == TaskType::DayOff && Between(slot, Milestone::CombineStart, Milestone::CombineEnd))
        return franchise::LookupUiText("CR13");
    return franchise::TaskTypeName(entry.type);
}

std::string SlotTime(Slot slot)
{
    return franchise::CalFormatSlot(slot, franchise::ClockStyle::AmPm).time;
}

/// A task's start as the list shows it: the time, and before it the weekday when the task starts on another day than
/// the cursor's, since the list runs on past midnight.
std::string ListedStart(Slot slot)
{
    constexpr size_t kWeekdayLength = 3;
    const franchise::DateTimeText start = franchise::CalFormatSlot(slot, franchise::ClockStyle::AmPm);
    const franchise::DateTimeText cursor = franchise::CalFormatSlot(Cursor(), franchise::ClockStyle::AmPm);
    if (start.date == cursor.date)
        return start.time;
    const size_t digit = start.time.find_first_not_of(' ');
    return start.date.substr(0, kWeekdayLength) + " " + start.time.substr(digit == std::string::npos ? 0 : digit);
}

kiv::KivValue* CalendarRow(Slot slot)
{
    const std::optional<TaskRow> found = EntryAt(slot);
    const TaskRow entry = found.value_or(TaskRow{});
    const Slot now = franchise::Season().CurrentSlot();
    const int32_t relation = slot < now ? -1 : slot == now ? 0 : 1;
    const bool last = entry.type == TaskType::GameDay;
    // The calendar marks the tasks at which a fast-forward stops, that the user does not miss them.
    const float hours = static_cast<float>(entry.length) * kHoursPerSlot;
    // Listed once, a task shows its own start and end, also when the window opens part-way through it.
    Slot start = found ? entry.slot : slot;
    Slot end = found ? entry.End() : slot;
    if (last && franchise::Season().GetRunState() == static_cast<franchise::RunState>(kRunningTaskReached)) {
        start = slot;
        end = static_cast<Slot>(slot + entry.length);
    }
    return List({kiv::KivNewInteger(entry.id), kiv::KivNewInteger(relation),
                 kiv::KivNewBoolean(franchise::TaskDefOf(entry.type).interruptsSim),
                 kiv::KivNewString(found ? EntryName(entry, slot) : std::string{}),
                 kiv::KivNewString(franchise::FormatText("DURATION: %2.1f HOURS", hours)), kiv::KivNewString(""),
                 kiv::KivNewString(ListedStart(start)), kiv::KivNewInteger(slot), kiv::KivNewString(SlotTime(end)),
                 kiv::KivNewBoolean(last)});
}

kiv::KivValue* CalendarHeaderRows()
{
    if (box.count == 0)
        return Undefined();
    std::vector<kiv::KivValue*> rows;
    rows.reserve(box.listed.size());
    for (const Slot slot : box.listed)
        rows.push_back(CalendarRow(slot));
    return kiv::KivNewArray(rows);
}

struct DescriptionRange {
    int32_t first;
    int32_t last;
    const char* firstId;  ///< the ids run on with the type when the range has several
    bool consecutive;
};
// clang-format off
constexpr DescriptionRange kDescriptions[] = {
    {1, 1, "CR44", false},    {2, 2, "CR45", false},    {49, 49, "CR45", false},  {72, 72, "CR45", false},
    {3, 10, "CR46", true},    {11, 11, "CR71", false},  {12, 12, "CR54", false},  {15, 20, "CR57", true},
    {21, 27, "CR63", true},   {158, 164, "CR63", true}, {28, 29, "CR79", false},  {31, 31, "CR75", false},
    {44, 44, "CR70", false},  {57, 57, "CR94", false},  {60, 60, "CR99", false},  {63, 63, "CR04", false},
    {69, 69, "14CR", false},  {73, 73, "21CR", false},  {80, 80, "15CR", false},  {82, 82, "99CR", false},
    {83, 83, "98CR", false},  {84, 84, "97CR", false},  {85, 85, "96CR", false},  {86, 86, "INVALID", false},
    {87, 150, "CR55", false}, {151, 151, "CR96", false}, {152, 152, "08CR", false}, {154, 154, "CR10", false},
    {156, 156, "16CR", false}, {157, 157, "17CR", false}, {165, 165, "02CR", false}, {166, 166, "29CR", false},
};
// clang-format on

/// "CR46" with the type's distance from the range's first type added to its number: "CR47", "CR48", ...
std::string RunOnId(std::string_view first, int32_t step)
{
    std::string id(first);
    const int32_t number = (id[2] - '0') * 10 + (id[3] - '0') + step;
    id[2] = static_cast<char>('0' + number / 10);
    id[3] = static_cast<char>('0' + number % 10);
    return id;
}

std::string InterviewText(const TaskRow& entry)
{
    std::string first;
    std::string last;
    if (entry.value <= 0 || tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last,
                                        entry.value) != tdb::DbResult::Ok)
        return "SKIVOR INTERVIEW.";
    std::string name = first + " " + last;
    if (name.size() > kInterviewerLimit)
        name.resize(kInterviewerLimit);
    // The calendar's texts are in capitals; the name is as the staff table keeps it.
    return franchise::FormatText(franchise::LookupUiText("CR98"), franchise::UpperCased(name));
}

std::optional<std::string> DescriptionOf(const TaskRow& entry, Slot slot)
{
    const int32_t type = static_cast<int32_t>(entry.type);
    if (entry.type == TaskType::DayOff)
        return franchise::LookupUiText(Between(slot, Milestone::CombineStart, Milestone::CombineEnd) ? "CR55" : "CR56");
    if (entry.type == TaskType::GameDay)
        return franchise::LookupUiText(
            Between(slot, Milestone::ChampionshipStart, Milestone::ChampionshipEnd) ? "12CR" : "CR74");
    if (entry.type == TaskType::InterviewSkivor)
        return InterviewText(entry);
    for (const DescriptionRange& range : kDescriptions)
        if (type >= range.first && type <= range.last)
            return franchise::LookupUiText(range.consecutive ? RunOnId(range.firstId, type - range.first)
                                                             : std::string(range.firstId));
    return std::nullopt;
}

// The calendar's choices.

/// The weeks in which the calendar's days can be planned: from the week before the draft until it ends.
bool InPlanningWeeks(Slot slot)
{
    return slot + kSlotsPerWeek >= EventSlot(Milestone::DraftStart) && slot < EventSlot(Milestone::DraftEnd);
}

void ShowOutOfRange()
{
    GenPopShowInfo("E302", "E301");
}

void ShowNotMovable()
{
    GenPopShowInfo("E303", "E301");
}

kiv::KivValue* LaunchUserMenu(kiv::KivValue*, int32_t)
{
    if (!Present(1) || !Present(2))
        return kiv::KivNewBoolean(false);
    const int32_t value = GameScriptObject::GetParamInt(1);
    const Slot slot = static_cast<Slot>(GameScriptObject::GetParamInt(2));
    const franchise::SeasonManager& season = franchise::Season();
    const std::optional<TaskRow> current = EntryAt(season.CurrentSlot());
    const std::optional<TaskRow> chosen = EntryAt(slot);
    const Slot draftStart = EventSlot(Milestone::DraftStart);
    // Outside the draft's weeks nothing can be moved, but the season can still be run ahead: to a game of the user's
    // team at any time, and to any later task once the draft is over. Everything before it is simulated, and it comes
    // next. Without that road the weeks after the team's last game would hold the career.
    if (chosen && (chosen->type == TaskType::GameDay || slot >= EventSlot(Milestone::DraftEnd))) {
        if (current && slot < season.CurrentSlot() + current->length) {
            ShowNotMovable();
            return kiv::KivNewBoolean(false);
        }
        box.choice = CalendarChoice{value, slot};
        return kiv::KivNewBoolean(true);
    }
    if (!InPlanningWeeks(slot) || !chosen) {
        ShowOutOfRange();
        return kiv::KivNewBoolean(false);
    }
    switch (chosen->type) {
    case TaskType::DraftDay:
        if (slot >= draftStart + kDraftOpening && slot < EventSlot(Milestone::DraftEnd)) {
            ShowNotMovable();
            return kiv::KivNewBoolean(false);
        }
        [[fallthrough]];
    case TaskType::OpenTime:
    case TaskType::WeeklyStaffMeeting:
    case TaskType::OwnerMeeting:
        if (current && slot < season.CurrentSlot() + current->length) {
            box.choice.reset();
            GenPopShowCustom(GenPopKind::OkCancel, franchise::LookupUiText("GN15"), franchise::LookupUiText("20CR"),
                             "OK", nullptr, 0, 0);
            return kiv::KivNewBoolean(false);
        }
        box.choice = CalendarChoice{value, slot};
        return kiv::KivNewBoolean(true);
    default:
        ShowNotMovable();
        return kiv::KivNewBoolean(false);
    }
}

/// The run takes the office from the running task: a switch that waited for the computer to be put down (the tour's
/// next stop, say) belonged to that task, and carried out as the computer goes down it would take the computer up
/// again under the run, whose office then comes back as the computer's bare desktop.
void JumpNow(franchise::RowId task)
{
    if (!franchise::Season().SimToTask(task))
        std::fprintf(stderr, "The calendar's task %d cannot be reached.\n", task);
    OfficeDropAnyDeferredView();
    OfficeActivateFocusedView();
}

void Jump(franchise::RowId task, bool saveFirst)
{
    if (saveFirst) {
        OfficeDropAnyDeferredView();
        OfficeMarkViewRestore();
        OfficeActivateFocusedView();
        // The save prompt makes the jump itself once the career is saved, or the user declines.
        if (JumpSavePromptStart(task, JumpNow))
            return;
    }
    JumpNow(task);
}

void AnswerDayOff(uint8_t answer)
{
    const std::optional<franchise::RowId> task = box.askedJump;
    box.askedJump.reset();
    if (answer == kYesAnswer && task)
        Jump(*task, box.askedSaveFirst);
}

kiv::KivValue* GetNumEmails(kiv::KivValue*, int32_t)
{
    switch (Mode()) {
    case EmailViewMode::Email:
        OpenInbox();
        break;
    case EmailViewMode::Calendar:
        box.count = CountCalendarSlots();
        break;
    case EmailViewMode::Unset:
        return Undefined();
    }
    return kiv::KivNewInteger(box.count);
}

kiv::KivValue* GetEmailHeaders(kiv::KivValue*, int32_t)
{
    switch (Mode()) {
    case EmailViewMode::Email:
        return MailHeaderRows();
    case EmailViewMode::Calendar:
        return CalendarHeaderRows();
    case EmailViewMode::Unset:
        break;
    }
    return Undefined();
}

kiv::KivValue* GetEmailText(kiv::KivValue*, int32_t)
{
    if (!Present(1) || Mode() == EmailViewMode::Unset)
        return Undefined();
    const int32_t item = GameScriptObject::GetParamInt(1);
    if (Mode() == EmailViewMode::Calendar)
        return kiv::KivNewString(CalendarTaskDescription(static_cast<Slot>(item)));
    // The movie's index is checked against the inbox: one past its mails names none.
    if (!box.inbox || item < 0 || item >= box.count)
        return kiv::KivNewString("");
    return kiv::KivNewString(box.inbox->GetText(item));
}

kiv::KivValue* BackToComputer(kiv::KivValue*, int32_t)
{
    CloseInbox();
    if (franchise::InSkivorCreation()) {
        // The creation's computer took the pads' callbacks; they go back to the current context first.
        Shell().ReinstallInputContext();
        OfficeActivateFocusedView();
        Shell().SetInputContext(InputContext::OfficeComputer);
    } else if (ScreenLevelsIdle()) {
        (void)OfficeRestoreViewScreen();
    }
    return kiv::KivNewBoolean(true);
}

void AnswerDelete(uint8_t answer)
{
    const EmailBoxController* widget = LastBox();
    if (!widget)
        return;
    const UiMovieTarget target(widget->Path());
    const std::array<kiv::KivValue*, 1> arguments{kiv::KivNewInteger(answer)};
    (void)target.CallValues("HandleGenPopResult", arguments);
}

kiv::KivValue* GetDeleteConfirmation(kiv::KivValue*, int32_t)
{
    if (box.inbox)
        GenPopShowCustom(GenPopKind::YesNo, "CONFIRM", franchise::LookupUiText("EB02"), "NO|YES", AnswerDelete, 0, 0);
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* EditMode(kiv::KivValue*, int32_t)
{
    const EmailBoxController* widget = LastBox();
    return kiv::KivNewBoolean(widget && widget->editMode);
}

struct EmailNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr EmailNative kEmailNatives[] = {
    {"GetNumEmails", GetNumEmails},
    {"GetEmailHeaders", GetEmailHeaders},
    {"GetEmailText", GetEmailText},
    {"BackToComputer", BackToComputer},
    {"GetDeleteConfirmation", GetDeleteConfirmation},
    {"LaunchUserMenu", LaunchUserMenu},
    {"GetIsCurrentlyEditMode", EditMode},
    {"ToggleEditMode", EditMode},
};

}  // namespace

kiv::KivHostFunction EmailBoxNative(std::string_view native)
{
    for (const EmailNative& row : kEmailNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

franchise::Slot EmailCalendarCursor()
{
    return Cursor();
}

void SetEmailCalendarCursor(franchise::Slot slot)
{
    CalendarSelectionState().selected = slot;
}

std::optional<CalendarChoice> EmailCalendarChoice()
{
    return box.choice;
}

std::string CalendarTaskDescription(franchise::Slot slot)
{
    const std::optional<TaskRow> entry = EntryAt(slot);
    if (!entry)
        return {};
    const std::optional<std::string> description = DescriptionOf(*entry, slot);
    if (!description)
        return {};
    std::string text = franchise::FormatText(franchise::LookupUiText("05CR"), *description);
    if (text.size() > kDescriptionLimit)
        text.resize(kDescriptionLimit);
    return text;
}

bool EmailCalendarCallWidget(const char* function)
{
    const EmailBoxController* widget = LastBox();
    if (!box.choice || widget == nullptr)
        return false;
    const UiMovieTarget target(widget->Path());
    const std::string slotText = std::to_string(box.choice->slot);
    const std::array<const char*, 1> arguments{slotText.c_str()};
    return target.Call(function, arguments);
}

void EmailCalendarAct(bool saveFirst)
{
    if (!box.choice)
        return;
    franchise::SeasonManager& season = franchise::Season();
    if (box.choice->value == season.GetCurrentTaskRow().id) {
        GenPopShowCustom(GenPopKind::OkCancel, franchise::LookupUiText("CR86"), franchise::LookupUiText("CR87"), "OK",
                         nullptr, 0, 0);
        return;
    }
    (void)EmailCalendarCallWidget("HideMenu");
    const std::optional<TaskRow> chosen = season.TaskById(box.choice->value);
    if (!chosen)
        return;
    if (chosen->type == kMeetingFlowTask) {
        // The meeting is opened where it stands on the calendar: the clock moves to its row, which begins.
        OfficeActivateFocusedView();
        if (!season.JumpToTask(chosen->id))
            std::fprintf(stderr, "The calendar's meeting %d cannot be opened.\n", chosen->id);
        return;
    }
    const std::optional<TaskRow> aim = season.TaskAtOrAfter(box.choice->slot);
    if (!aim)
        return;
    const TaskRow planned = season.NextStop(*aim);
    // A run aimed at one of the user's games goes on even when it stops short of it, at the review before a play-off
    // game, say, or at a visit: the user runs on from there.
    const std::optional<TaskRow> stopRow = season.TaskById(planned.id);
    const bool stopsAtGame = stopRow && stopRow->type == TaskType::GameDay;
    if (InPlanningWeeks(box.choice->slot) && EventSlot(Milestone::DraftEnd) < planned.slot && !stopsAtGame &&
        aim->type != TaskType::GameDay) {
        ShowOutOfRange();
        return;
    }
    if (season.IsNextTaskRow(planned.id)) {
        OfficeActivateFocusedView();
        season.BeginTask();
        return;
    }
    if (planned.type != TaskType::DayOff) {
        Jump(planned.id, saveFirst);
        return;
    }
    box.askedJump = planned.id;
    box.askedSaveFirst = saveFirst;
    GenPopAskNoYes(AnswerDayOff,
                   Between(box.choice->slot, Milestone::CombineStart, Milestone::CombineEnd) ? "26CR" : "SC65");
}

}  // namespace ui
