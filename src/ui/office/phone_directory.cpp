/*
 * Explains to the user why a group of the phone directory is closed, and picks the group the
 * directory opens on. The warning native reads the group from the script's arguments, asks
 * PhoneDirectoryClosedReason for a reason and shows it in a one-button popup. The reason is worked
 * out anew on each call from the season's task, calendar and staff state, and nothing is kept here
 * between calls. It assumes that the group is closed and doesn't decide whether it is, so a group
 * whose tests all pass still gets a text.
 */
#include "ui/office/phone_directory.h"

#include <array>
#include <string>

#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "ui/office/staff_roster_moves.h"
#include "ui/screens/generic_popup.h"
#include "ui/script/game_script_object.h"

namespace ui {
namespace {

using franchise::TaskType;

// The reasons are views of string literals, which live as long as the program, so they can be
// returned and passed on without a copy.
constexpr std::string_view kNoReason = "This is a bug";
constexpr std::string_view kUnknownGroup =
    "This group is not available. A popup must be added to tell the user why it's not available.";
constexpr std::string_view kNoTrades = "YOU CAN'T DO TRADES RIGHT NOW";

bool SigningTask(TaskType task)
{
    return task == TaskType::ResignPlayers || task == TaskType::SignPlayers;
}

std::string_view AgentsReason()
{
    return SigningTask(franchise::Season().GetTaskType()) && franchise::CurrentTaskIsComplete() ? "CR06" : "PN09";
}

std::string_view TradesReason()
{
    const TaskType task = franchise::Season().GetTaskType();
    if (task == TaskType::DraftDay) {
        // A draft day whose progress has reached its goal answers here, before the calendar is
        // looked at; an unfinished one goes on to the date tests below.
        const franchise::OfficeTask& draftDay = franchise::CurrentTaskObject();
        if (draftDay.Progress() >= draftDay.Goal())
            return "TDDO";
    }
    if (task != TaskType::TradePlayers && task != TaskType::DraftDay)
        return "PD08";
    const franchise::Slot now = franchise::CalNow();
    // Both date tests are strict, so the opening slot and the deadline slot themselves count as
    // within the trading period.
    if (now < franchise::CalEventSlot(franchise::Milestone::TradingOpens))
        return "TD83";
    if (now > franchise::CalEventSlot(franchise::Milestone::TradeDeadline))
        return "TD84";
    return franchise::FranUserCigm() ? kNoReason : kNoTrades;
}

/// The staff groups share their checks after the first: a meeting place, the staff task, the task not done.
std::string_view StaffTaskReason()
{
    if (!franchise::Session().PendingHasRoom())
        return "PU01";
    if (!franchise::SessionCtl::StaffTaskActive())
        return "PN03";
    if (franchise::CurrentTaskIsComplete())
        return "PD81";
    // An empty view means that every check passed, and callers test for it before going on to
    // their own reasons.
    return {};
}

std::string_view StaffHiringReason()
{
    if (!franchise::SessionCtl::HasOpenSlots())
        return "PN01";
    if (const std::string_view task = StaffTaskReason(); !task.empty())
        return task;
    // Reached only with an open slot, a room and an unfinished staff task, so the meeting time is
    // the last thing left that can explain the closed group.
    switch (StaffMeetingTime()) {
    case MeetingTime::Fits:
        return kNoReason;
    case MeetingTime::StaffWeekOver:
        return "PN11";
    case MeetingTime::GameTooClose:
    case MeetingTime::NoGame:
        return "PN12";
    }
    return kNoReason;
}

std::string_view CoordinatorsReason()
{
    if (!franchise::SessionCtl::HasOpenSlotsOfKind())
        return "PU02";
    if (const std::string_view task = StaffTaskReason(); !task.empty())
        return task;
    // Passing every check still gives a reason of its own here, unlike the other groups, since
    // this group never opens.
    return "PN04";
}

/// A text id is looked up; the directory's own sentences stand as they are.
std::string Shown(std::string_view reason)
{
    // Length alone tells an id from a sentence, so a sentence added to this file must not be
    // exactly four characters long.
    constexpr size_t kIdLength = 4;
    return reason.size() == kIdLength ? franchise::LookupUiText(reason) : std::string(reason);
}

}  // namespace

std::string_view PhoneDirectoryClosedReason(int32_t group)
{
    // Tested before the group, so during creation even an unknown group number gets this reason.
    if (franchise::InSkivorCreation())
        return "PD07";
    switch (static_cast<DirectoryGroup>(group)) {
    case DirectoryGroup::Agents:
        return AgentsReason();
    case DirectoryGroup::Trades:
        return TradesReason();
    case DirectoryGroup::StaffHiring:
        return StaffHiringReason();
    case DirectoryGroup::Coordinators:
        return CoordinatorsReason();
    }
    return kUnknownGroup;
}

DirectoryGroup PhoneDirectoryStartGroup()
{
    const TaskType task = franchise::Season().GetTaskType();
    if (task == TaskType::TradePlayers || task == TaskType::DraftDay)
        return DirectoryGroup::Trades;
    if (task == TaskType::ManageStaff)
        return DirectoryGroup::StaffHiring;
    return DirectoryGroup::Agents;
}

kiv::KivValue* NativePhoneDirectoryWarn(kiv::KivValue*, int32_t)
{
    kiv::KivValue* parameter = kiv::KivExtObject::GetParam(0);
    const bool given = parameter != nullptr && parameter->getVtblIndex() != kiv::KivValueType::None;
    // A missing argument becomes -1, which matches no group and so ends in the unknown-group text.
    const int32_t group = given ? GameScriptObject::GetParamInt(0) : -1;
    // Picks only the popup's title: agents during a signing task get their own, and every other
    // case shares the general one.
    const bool agentsInTask = group == static_cast<int32_t>(DirectoryGroup::Agents) &&
                              SigningTask(franchise::Season().GetTaskType()) && !franchise::InSkivorCreation();
    GenPopShowCustom(GenPopKind::OneButton, franchise::LookupUiText(agentsInTask ? "CR86" : "PD05"),
                     Shown(PhoneDirectoryClosedReason(group)), "OK", nullptr, 0, 0);
    return kiv::KivExtObject::GetUndefinedValue();
}

/// The group and entry that the directory starts on, as if the user had chosen them; no entry is chosen for him.
kiv::KivValue* NativePhoneDirectoryStart(kiv::KivValue*, int32_t)
{
    const int32_t group = franchise::InSkivorCreation() ? static_cast<int32_t>(DirectoryGroup::Trades)
                                                        : static_cast<int32_t>(PhoneDirectoryStartGroup());
    const std::array<kiv::KivValue*, 2> pair{kiv::KivNewInteger(group), kiv::KivExtObject::GetUndefinedValue()};
    return kiv::KivNewArray(pair);
}

}  // namespace ui
