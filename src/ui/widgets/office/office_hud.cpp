#include "ui/widgets/office/office_hud.h"

#include "ui/widgets/office/office_hud_notices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/task_texts.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "office/interaction/help_hints.h"
#include "office/interaction/help_texts.h"
#include "office/tasks/todo_tree.h"
#include "pending/match.h"
#include "tdb/query.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

using franchise::TaskType;
using namespace tdb::literals;

constexpr size_t kLineLimit = 128;
constexpr size_t kLabelLimit = 16;
constexpr size_t kHelpTitleLimit = 32;
constexpr size_t kHelpTextLimit = 128;
constexpr size_t kFlashLimit = 30;
constexpr size_t kPlayerNameLimit = 64;
constexpr size_t kTeamNameLimit = 18;
constexpr int32_t kLeagueTeams = 32;
constexpr int32_t kCombineDrill = 8;
constexpr uint32_t kHelpEvent = 16;
/// The overlay level that the office HUD's screen stands on.
constexpr int32_t kHudLevel = 3;
constexpr int32_t kHelpPort = 8;
constexpr float kHelpHeld = 1.0F;
constexpr float kHelpReleased = 0.0F;
/// The pause key's event, on the keyboard's port, pressed and let go.
constexpr uint32_t kPauseEvent = 0;
constexpr int32_t kPausePort = 0;
constexpr float kKeyPressed = 1.0F;
constexpr float kKeyLetGo = 0.0F;
constexpr int32_t kUnreadCountMask = 0xFF;

struct HudState {
    OfficeHud* current = nullptr;
    uint16_t lastSimSlot = 0;
    bool flyOutShown = false;
    /// The task line's "NOW:" names the object in focus (no detail was given for it), and the task name it was
    /// shown with, if one was given: the line is written again with them as the focus moves.
    bool nowFollowsFocus = false;
    std::optional<std::string> shownName;
};
HudState hud;

struct SelectionName {
    HudSelection kind;
    const char* name;
};
constexpr SelectionName kSelectionNames[] = {
    {HudSelection::Talk, "talk"},         {HudSelection::Computer, "computer"},
    {HudSelection::Phone, "phone"},       {HudSelection::Reports, "reports"},
    {HudSelection::Practice, "practice"}, {HudSelection::None, "none"},
    {HudSelection::Trophy, "trophy"},     {HudSelection::Tv, "tv"},
    {HudSelection::Generic, "generic"},   {HudSelection::Notebook, "notebook"},
};

struct IconRow {
    HudIcon icon;
    const char* name;
    franchise::TodoTree tree;
    int32_t node;
};
constexpr IconRow kIcons[] = {
    {HudIcon::Talk, "talk", franchise::TodoTree::Talk, 4},
    {HudIcon::Computer, "computer", franchise::TodoTree::Computer, 5},
    {HudIcon::Phone, "phone", franchise::TodoTree::Phone, 2},
    {HudIcon::Reports, "reports", franchise::TodoTree::InTray, 1},
};
// The order in which a selection of nothing refreshes the counts.
constexpr HudIcon kRefreshOrder[] = {HudIcon::Computer, HudIcon::Phone, HudIcon::Reports, HudIcon::Talk};

constexpr const char* kCombineEvents[] = {"", "40 YARD DASH", "THREE CONES", "BENCH PRESS", "VERTICAL LEAP"};
constexpr const char* kPracticeDays[] = {"DAY 1", "DAY 2", "DAY 3", "DAY 4"};

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

/// One decimal character of a small number: a number of two digits or more keeps its first.
std::string Digit(int32_t value)
{
    return Cut(std::to_string(value), 1);
}

bool InMatch()
{
    return Shell().IsInGameRunning();
}

bool InCreation()
{
    return franchise::InSkivorCreation();
}

std::string Format(const char* format, auto... args)
{
    std::array<char, kLineLimit + 1> line{};
    const int written = std::snprintf(line.data(), line.size(), format, args...);
    return written < 0 ? std::string{} : std::string(line.data());
}

std::optional<std::string> SimLine()
{
    franchise::SeasonManager& season = franchise::Season();
    if (!season.IsActive() || !season.IsSimming())
        return {};
    // The run goes to the first task at or after its target. That is the target's own slot but at the year's turn,
    // where the run is aimed at the new calendar's first slot and goes on to the year's first task: its time is
    // the one the run stops at, not the midnight of the new year's first day.
    const franchise::Slot target = season.SimTarget();
    const std::optional<franchise::TaskRow> task = season.TaskAtOrAfter(target);
    const franchise::Slot stop = task ? task->slot : target;
    if (stop == hud.lastSimSlot)
        return std::string{};
    hud.lastSimSlot = stop;
    const franchise::DateTimeText when = franchise::CalFormatSlot(stop, franchise::ClockStyle::AmPm);
    return Format("SIMMING TO: %s - %s", when.date.c_str(), when.time.c_str());
}

std::string CombineLine()
{
    std::string player;
    if (const int32_t id = pending::DrillSessionPlayer(); id >= 0) {
        std::string first;
        std::string last;
        // A player who can't be read shows no name.
        (void)tdb::DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, id);
        player = Cut(first + " " + last, kPlayerNameLimit);
    }
    const int32_t event = pending::DrillSessionEvent();
    const bool known = event > 0 && event < static_cast<int32_t>(std::size(kCombineEvents));
    return Format("%s: %s    %s: %s", "PLAYER", player.c_str(), "DRILL", known ? kCombineEvents[event] : "");
}

std::string DraftLine()
{
    if (franchise::DraftDay().ClockState() == franchise::DraftDayTask::Clock::Done)
        return franchise::LookupUiText("DCTT", kLineLimit);
    int32_t pick = 0;
    int32_t team = franchise::kNoTeam;
    if (tdb::DbExec("select DPNM into ?, TGID into ? from DRIN"_q, &pick, &team) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The draft's clock cannot be read for the office bar.\n");
    // The bar shows its texts in capitals, and the team's name with them.
    std::string onTheClock = Cut(franchise::CopyTeamNickname(team), kTeamNameLimit);
    std::ranges::transform(onTheClock, onTheClock.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return Format("%s %i  %s %i  %s   ", franchise::LookupUiText("DHT1").c_str(), pick / kLeagueTeams + 1,
                  franchise::LookupUiText("DHT2").c_str(), pick + 1, onTheClock.c_str());
}

std::string TaskLine(std::optional<std::string_view> name, std::optional<std::string_view> detail)
{
    const char* label = franchise::CurrentTaskIsComplete() ? "DONE:" : "TO DO:";
    const std::string task = Cut(name ? std::string(*name) : franchise::NextTaskName(), kLineLimit);
    const std::string now = Cut(detail ? std::string(*detail) : office::OfficeFocusedCaption(), kLineLimit);
    // With nothing in focus (a screen over the room) a bare "NOW:" would say nothing: the line names the task alone.
    if (now.empty())
        return Cut(Format("%s %s", label, task.c_str()), kLineLimit);
    return Cut(Format("%s %s    %s %s", label, task.c_str(), "NOW:", now.c_str()), kLineLimit);
}

}  // namespace

OfficeHud::OfficeHud(std::string_view path)
    : WidgetController(ControllerKind::HudTaskbar, std::string(path)), UiMovieTarget(path)
{
    hud.current = this;
    // A new bar has been told nothing yet: its task line follows the focus once it has one.
    hud.nowFollowsFocus = false;
    hud.shownName.reset();
    office::OfficeHudHelpSetExists(true);
}

OfficeHud::~OfficeHud()
{
    if (hud.current != this)
        return;
    hud.current = nullptr;
    office::OfficeHudHelpSetExists(false);
}

void OfficeHudShowHelp(const office::HudHelp& help)
{
    if (hud.current == nullptr)
        return;
    hud.current->UpdateHelpLine(help.upper, help.main);
    // The second flag marks the prompt as that of the object in focus, which the bar keeps until the focus moves.
    if (!help.objectPrompt)
        return;
    hud.current->UpdateSelection(static_cast<HudSelection>(*help.objectPrompt), 1, 1);
    // A task line that names the object in focus names the one in focus now, not the one looked at when it was
    // written (the phone, long after its call).
    if (hud.nowFollowsFocus)
        hud.current->UpdateTaskDetails(hud.shownName, std::nullopt);
}

void OfficeHud::UpdateHelpLine(std::string_view upper, std::string_view main) const
{
    const std::string first = Cut(std::string(upper), kLineLimit);
    const std::string second = Cut(std::string(main), kLineLimit);
    const std::array<const char*, 2> arguments{first.c_str(), second.c_str()};
    (void)Call("UpdateHelpLine", arguments);
}

void OfficeHud::ShowAdvanceHint(AdvanceHint hint)
{
    if (advanceShown_ == hint)
        return;
    advanceShown_ = hint;
    constexpr std::array<const char*, 3> kWords{"0", "1", "board"};
    const std::array<const char*, 1> arguments{kWords[static_cast<size_t>(hint)]};
    (void)Call("ShowAdvanceHint", arguments);
}

OfficeHud* CurrentOfficeHud()
{
    return hud.current;
}

bool OfficeHudIsShown()
{
    return hud.current != nullptr && ScreenLevelStateOf(kHudLevel) == LevelState::Shown;
}

void SetHudContextHelpExpanded(HudHelpState state)
{
    // The countdown is the HUD module's own, so it is kept even while no bar is up to show the help.
    if (state != HudHelpState::Neutral)
        OfficeHudSetHelpCountdown(state == HudHelpState::Expanded ? kHelpIdle : kHelpFoldFrames);
    OfficeHud* bar = CurrentOfficeHud();
    if (bar != nullptr)
        bar->ShowHudHelp(static_cast<int32_t>(state));
}

bool OfficeHelpExpanded()
{
    return hud.current != nullptr && hud.current->HelpExpanded();
}

void OfficeHudSetFlyOut(bool shown)
{
    hud.flyOutShown = shown;
    UiSetQaiClosed(!shown);
}

bool OfficeHudFlyOutShown()
{
    return hud.flyOutShown;
}

uint16_t OfficeHudLastSimSlot()
{
    return hud.lastSimSlot;
}

void OfficeHud::UpdateSelection(HudSelection kind, int32_t a, int32_t b) const
{
    const auto* row = std::find_if(std::begin(kSelectionNames), std::end(kSelectionNames),
                                   [kind](const SelectionName& entry) { return entry.kind == kind; });
    if (row == std::end(kSelectionNames))
        return;
    if (kind == HudSelection::None && !InMatch())
        for (HudIcon icon : kRefreshOrder)
            UpdateHudIcon(icon);
    const std::string first = Digit(a);
    const std::string second = Digit(b);
    const std::array<const char*, 3> arguments{row->name, first.c_str(), second.c_str()};
    (void)Call("UpdateSelection", arguments);
}

void OfficeHud::ShowHudHelp(int32_t state)
{
    constexpr int32_t kNeutral = static_cast<int32_t>(HudHelpState::Neutral);
    if (state != kNeutral)
        helpExpanded_ = state != 0;
    const std::string text = std::to_string(state);
    const std::array<const char*, 1> arguments{text.c_str()};
    (void)Call("ShowHUDHelp", arguments);
}

void OfficeHud::UpdateContextHelp(int32_t helpId, bool shown) const
{
    std::string title;
    std::string text;
    if (shown) {
        (void)office::OfficeHelpTitle(helpId, title);
        (void)office::OfficeHelpText(helpId, text);
    }
    title = Cut(std::move(title), kHelpTitleLimit - 1);
    text = Cut(std::move(text), kHelpTextLimit - 1);
    const std::array<const char*, 3> arguments{shown ? "1" : "0", title.c_str(), text.c_str()};
    (void)Call("UpdateContextSensitiveHelp", arguments);
}

void OfficeHud::VisFlash(int32_t notice, std::string_view text) const
{
    const std::string number = std::to_string(notice);
    const std::string shown = Cut(std::string(text), kFlashLimit);
    const std::array<const char*, 2> arguments{number.c_str(), shown.c_str()};
    (void)Call("VisFlash", arguments);
}

void OfficeHud::UpdateDate(std::string_view text) const
{
    const std::string date(text);
    const std::array<const char*, 1> arguments{date.c_str()};
    (void)Call("UpdateDate", arguments);
}

void OfficeHud::UpdateHudIcon(HudIcon icon) const
{
    const auto* row =
        std::find_if(std::begin(kIcons), std::end(kIcons), [icon](const IconRow& entry) { return entry.icon == icon; });
    if (row == std::end(kIcons))
        return;
    const int32_t count = icon == HudIcon::Computer
                              ? franchise::MailInbox::UnreadCount()
                              : office::OfficeTodoCount8(static_cast<int32_t>(row->tree), row->node);
    const std::string text = std::to_string(count & kUnreadCountMask);
    const std::array<const char*, 3> arguments{row->name, text.c_str(), text.c_str()};
    (void)Call("UpdateHUDIcon", arguments);
}

std::optional<std::string> OfficeHudTaskLine(std::optional<std::string_view> name,
                                             std::optional<std::string_view> detail)
{
    if (std::optional<std::string> sim = SimLine()) {
        if (sim->empty())
            return std::nullopt;
        return sim;
    }
    hud.lastSimSlot = 0;
    if (InCreation()) {
        const std::string task(name.value_or(""));
        if (detail)
            return Format("%s %s    %s %s", "TO DO:", task.c_str(), "NOW:", std::string(*detail).c_str());
        return Format("%s %s", "TO DO:", task.c_str());
    }
    if (InMatch() && pending::ActivePracticeDrillId() == kCombineDrill)
        return CombineLine();
    if (franchise::Season().GetTaskType() == TaskType::DraftDay)
        return DraftLine();
    return TaskLine(name, detail);
}

void OfficeHud::UpdateTaskDetails(std::optional<std::string_view> name, std::optional<std::string_view> detail) const
{
    const std::optional<std::string> line = OfficeHudTaskLine(name, detail);
    if (!line)
        return;
    hud.nowFollowsFocus = !detail && !InCreation() && !InMatch();
    hud.shownName = name ? std::optional<std::string>(*name) : std::nullopt;
    const std::array<const char*, 1> arguments{line->c_str()};
    (void)Call("UpdateTaskDetails", arguments);
}

void OfficeHud::UpdateClock(std::optional<std::string_view> text) const
{
    if (InMatch())
        return;
    std::string shown = text ? std::string(*text) : std::string{};
    const char* running = "0";
    if (InCreation()) {
        if (!text)
            shown = franchise::LookupUiText("HD37");
    } else {
        const franchise::SeasonManager& season = franchise::Season();
        running = !season.IsSimming() && season.IsNearlyComplete() ? "1" : "0";
    }
    const std::array<const char*, 2> arguments{running, shown.c_str()};
    (void)Call("UpdateClock", arguments);
}

void OfficeHud::UpdateProgress() const
{
    if (InMatch()) {
        if (const std::optional<std::pair<int32_t, int32_t>> values = pending::DrillSessionProgress())
            UpdateDate(Format("%d - %d", values->first, values->second));
        return;
    }
    if (InCreation())
        return;
    const std::string progress = Cut(franchise::ProgressText(), kLabelLimit - 1);
    const std::array<const char*, 1> arguments{progress.c_str()};
    (void)Call("UpdateProgressDisplay", arguments);
    if (franchise::Season().GetTaskType() != TaskType::DraftDay)
        UpdateClock(franchise::NextTaskTime());
}

void OfficeHudRefreshCounts()
{
    if (hud.current == nullptr || InMatch())
        return;
    for (const HudIcon icon : kRefreshOrder)
        hud.current->UpdateHudIcon(icon);
}

void OfficeHudRefreshTaskLine()
{
    if (hud.current == nullptr || InMatch() || InCreation())
        return;
    hud.current->UpdateTaskDetails(std::nullopt, std::nullopt);
}

std::array<std::string, 3> OfficeHudInitialLabels()
{
    std::string first;
    std::string second;
    if (InCreation()) {
        first = franchise::LookupUiText("HD37");
        second = franchise::LookupUiText("HD38");
    } else if (InMatch()) {
        const int32_t day = pending::PracticeDayCounter();
        if (day >= 1 && day <= static_cast<int32_t>(std::size(kPracticeDays)))
            first = kPracticeDays[day - 1];
    } else {
        first = Cut(franchise::NextTaskTime(), kLabelLimit);
        second = Cut(franchise::NextTaskDate(), kLabelLimit);
    }
    OfficeHudFlashPending();
    return {second, std::string{}, first};
}

void OfficeHudHelpReleased()
{
    const float value = OfficeHelpExpanded() ? kHelpReleased : kHelpHeld;
    if (const InputCallback handler = Shell().InputContextCallback(Shell().GetInputContext()))
        handler(kHelpPort, kHelpEvent, value);
}

void OfficeHudPauseReleased()
{
    // The callback is looked up for each half: the press may hand the pads another context.
    for (const float value : {kKeyPressed, kKeyLetGo})
        if (const InputCallback handler = Shell().InputContextCallback(Shell().GetInputContext()))
            handler(kPausePort, kPauseEvent, value);
}

}  // namespace ui
