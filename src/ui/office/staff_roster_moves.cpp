/*
 * Carries out the four staff moves that the office script asks for. Each native runs its checks in
 * a fixed order and stops at the first that fails, often with a notice, before it books a meeting
 * or puts up a question. A question's callback gets nothing but the answer byte, so the native
 * leaves the skivor or the two posts in one shared state, and the callback takes them out and
 * clears them before it acts. A move that goes through then ticks the task's progress and redraws
 * the task bar.
 */
#include "ui/office/staff_roster_moves.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_model.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "tdb/query.h"
#include "ui/screens/generic_popup.h"
#include "ui/script/game_script_object.h"
#include "ui/script/mode_objects.h"
#include "ui/widgets/office/office_hud_refresh.h"

namespace ui {
namespace {

using namespace tdb::literals;
using franchise::SkivorId;
using franchise::StaffPost;

// Minus one rather than 0, because 0 is what a missing script argument could be mistaken for.
constexpr int32_t kNoSkivor = -1;
constexpr int32_t kNoRole = static_cast<int32_t>(StaffPost::None);
constexpr int32_t kCoordinatorRoster = 16;
constexpr uint8_t kPromotionMeeting = 1;
constexpr uint8_t kContractMeeting = 2;
constexpr uint8_t kYes = 1;
constexpr franchise::Slot kMeetingLength = 0;  // the meeting task's own length
constexpr const char* kRosterScreen = "_root.OVERLAY_2.screen";

// What the open question is about. Both halves rest at their "none" values, and a callback puts
// them back there whatever the answer was, so a late or repeated answer finds nothing to act on.
struct MovesState {
    int32_t waiting = kNoSkivor;
    std::array<int32_t, 2> swap{kNoRole, kNoRole};
};
MovesState moves;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* Answer(bool value)
{
    return kiv::KivNewBoolean(value);
}

/// The skivor id of argument 0; a missing or undefined argument names nobody rather than skivor 0.
int32_t SkivorParam()
{
    kiv::KivValue* value = kiv::KivExtObject::GetParam(0);
    if (value == nullptr || value->getVtblIndex() == kiv::KivValueType::None)
        return kNoSkivor;
    return GameScriptObject::GetParamInt(0);
}

/// Whether the skivor works on the user team's staff; the moves touch nobody else.
bool OnUserStaff(int32_t skivor)
{
    return tdb::DbCount("select * from SKVR where CCID = ? and TGID = ?"_q, skivor, franchise::FranUserTeamId()) > 0;
}

// The fallback is the "none" post, so a skivor without a row fails the later post checks instead
// of passing for the holder of post 0.
StaffPost PostOf(int32_t skivor)
{
    int32_t post = kNoRole;
    post = tdb::DbValueOr(post, "select COPS from SKVR where CCID = ?"_q, skivor);
    return static_cast<StaffPost>(post);
}

/// Staff moves belong to the staff roster's task, and only while it is not done.
bool StaffTaskOpen()
{
    return franchise::SessionCtl::StaffTaskActive();
}

bool RosterChangesOpen()
{
    return !franchise::CurrentTaskIsComplete();
}

/// The notice for a meeting that does not fit; false (with nothing shown) when the user team has no game to fit it
/// before, which leaves the move undone without a word.
bool MeetingFits()
{
    switch (StaffMeetingTime()) {
    case MeetingTime::Fits:
        return true;
    case MeetingTime::StaffWeekOver:
        GenPopShowInfo("PN11");
        return false;
    case MeetingTime::GameTooClose:
        GenPopShowInfo("PN12");
        return false;
    case MeetingTime::NoGame:
        return false;
    }
    // Reached only by a value outside the four enumerators, which counts as no room.
    return false;
}

/// Puts a meeting with the skivor on the calendar and keeps its place; false when the calendar refuses.
bool BookMeeting(int32_t skivor, uint8_t kind)
{
    // ScheduleTask writes the slot it gave the meeting here, and AddPending needs that slot, so
    // the calendar comes first and the session's list second. The callers ask PendingHasRoom
    // beforehand, since nothing here takes a booked task back.
    franchise::Slot slot = 0;
    const franchise::DbResult booked =
        franchise::Season().ScheduleTask(franchise::TaskType::InterviewSkivor, kMeetingLength, skivor, &slot);
    if (booked != franchise::DbResult::Ok) {
        std::fprintf(stderr, "A meeting with skivor %d could not be put on the calendar (%d).\n", skivor,
                     static_cast<int>(booked));
        return false;
    }
    franchise::Session().AddPending(skivor, slot, kind);
    franchise::Season().TickTaskProgress();
    OfficeHudRefreshTask();
    return true;
}

void TellRoster(const char* function)
{
    (void)kiv::KivCallFunctionValues(function, {}, kRosterScreen, {});
}

// Runs once the user has answered the contract question. Room among the pending meetings is looked
// at here, after the yes, and not when the question goes up.
void RenegotiateAnswered(uint8_t answer)
{
    const int32_t skivor = moves.waiting;
    moves.waiting = kNoSkivor;
    if (answer != kYes || skivor == kNoSkivor)
        return;
    if (!franchise::Session().PendingHasRoom()) {
        GenPopShowInfo("SC62");
        return;
    }
    if (BookMeeting(skivor, kContractMeeting))
        GenPopShowInfo("SC63");
}

// Releases the skivor whom NativeSkivorRosterTerminate left waiting. A refused release is only
// logged: no progress is counted and the roster is not redrawn.
void TerminateAnswered(uint8_t answer)
{
    const int32_t skivor = moves.waiting;
    moves.waiting = kNoSkivor;
    if (answer != kYes || skivor == kNoSkivor)
        return;
    if (const franchise::DbResult fired = franchise::SkivorFire(skivor); fired != franchise::DbResult::Ok) {
        std::fprintf(stderr, "Skivor %d could not be released (%d).\n", skivor, static_cast<int>(fired));
        return;
    }
    // The step is counted before the bar is written, so that the bar shows it at once.
    franchise::Season().TickTaskProgress();
    OfficeHudRefreshTask();
    TellRoster("DoVisRefresh");
}

void SwapAnswered(uint8_t answer)
{
    // The posts are copied out before the state is cleared, so a no leaves no swap behind either.
    const auto [first, second] = moves.swap;
    moves.swap = {kNoRole, kNoRole};
    if (answer != kYes)
        return;
    const franchise::TeamId team = franchise::FranUserTeamId();
    // Both holders are looked up anew at the answer and before either update. After the first
    // update two skivors hold the same post, and a lookup by post could no longer tell them apart.
    const std::optional<SkivorId> a = franchise::FranSkivorByTeamRole(team, static_cast<StaffPost>(first));
    const std::optional<SkivorId> b = franchise::FranSkivorByTeamRole(team, static_cast<StaffPost>(second));
    if (!a || !b)
        return;
    // Each skivor gets the other's post: with posts 3 and 5, the holder of 3 is written 5 and the
    // holder of 5 is written 3. The second update runs only when the first succeeded, and
    // otherwise the first one's error is carried on to the log.
    const franchise::DbResult moved = tdb::DbExec("update SKVR set COPS = ? where CCID = ?"_q, second, *a);
    const franchise::DbResult back =
        moved == franchise::DbResult::Ok ? tdb::DbExec("update SKVR set COPS = ? where CCID = ?"_q, first, *b) : moved;
    if (back != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The posts of skivors %d and %d could not be swapped (%d).\n", *a, *b,
                     static_cast<int>(back));
        return;
    }
    franchise::Season().TickTaskProgress();
    OfficeHudRefreshTask();
    TellRoster("DoVisRefreshForSwap");
}

/// The post of a role text such as "QB"; none for a text that names no post.
std::optional<int32_t> RoleParam(int32_t index)
{
    kiv::KivValue* value = kiv::KivExtObject::GetParam(index);
    // A missing or non-text argument gives no value at all, which the swap refuses silently. A
    // text that matches no abbreviation gives the "none" post instead, so the two cases stay
    // apart.
    if (value == nullptr || value->getVtblIndex() != kiv::KivValueType::String)
        return std::nullopt;
    const std::string text = GameScriptObject::GetParamText(index);
    for (const StaffPost post : franchise::kStaffPosts)
        if (franchise::StaffPostAbbreviation(post) == text)
            return static_cast<int32_t>(post);
    return kNoRole;
}

}  // namespace

// Compares the slot of the open time that the season finds with a limit: the end of the staff week
// while that week runs, otherwise the user team's game. The open time must lie strictly before the
// limit, so with a game at slot 40 an open slot 39 fits and 40 does not. No open time at all
// counts as too late.
MeetingTime StaffMeetingTime()
{
    franchise::SeasonManager& season = franchise::Season();
    const std::optional<franchise::TaskRow> open = season.FindTaskAfter(franchise::TaskType::OpenTime);
    if (franchise::CalNowInPeriod(franchise::Period::StaffWeek))
        return open && open->slot < franchise::CalEventSlot(franchise::Milestone::StaffWeekEnd)
                   ? MeetingTime::Fits
                   : MeetingTime::StaffWeekOver;
    const std::optional<franchise::PeerTaskRow> game = season.FindPeerTaskAt(franchise::FranUserTeamId());
    if (!game)
        return MeetingTime::NoGame;
    return open && open->slot < game->slot ? MeetingTime::Fits : MeetingTime::GameTooClose;
}

// Books a promotion meeting; the post itself does not change here. The script gets true only when
// the meeting is on the calendar, and each refusal returns false.
kiv::KivValue* NativeSkivorRosterPromote(kiv::KivValue*, int32_t)
{
    if (SkivorRosterKind() == kCoordinatorRoster) {
        GenPopShowInfo("SC26");
        return Answer(false);
    }
    if (!StaffTaskOpen()) {
        GenPopShowInfo("PN03");
        return Answer(false);
    }
    if (!RosterChangesOpen()) {
        GenPopShowInfo("PD81");
        return Answer(false);
    }
    // MeetingFits shows its own notice, so nothing is added here.
    if (!MeetingFits())
        return Answer(false);
    const int32_t skivor = SkivorParam();
    if (skivor == kNoSkivor || !OnUserStaff(skivor))
        return Answer(false);
    // One meeting at a time for each skivor: a second one is refused while the first is pending.
    if (franchise::Session().HasPending(skivor)) {
        GenPopShowInfo("SC17");
        return Answer(false);
    }
    // A position skivor rises to his side's coordinator, so that post must be open.
    const StaffPost group = franchise::StaffGroupOfPosition(PostOf(skivor));
    // A post without a coordinator group is refused like a filled one, and shares the notice used
    // for every group but the defensive coordinator's.
    if (group == StaffPost::None || !franchise::StaffSlotOpen(franchise::FranUserTeamId(), group)) {
        GenPopShowInfo(group == StaffPost::DefensiveCoordinator ? "SC22" : "SC21");
        return Answer(false);
    }
    // Checked before the booking, so that the calendar never gets a meeting that the session has
    // no place for.
    if (!franchise::Session().PendingHasRoom()) {
        GenPopShowInfo("PU01");
        return Answer(false);
    }
    if (!BookMeeting(skivor, kPromotionMeeting))
        return Answer(false);
    GenPopShowInfo("SC24");
    return Answer(true);
}

// Only puts up the question. A true answer to the script means that the question is showing, not
// that a meeting was booked; RenegotiateAnswered does that after a yes.
kiv::KivValue* NativeSkivorRosterRenegotiate(kiv::KivValue*, int32_t)
{
    if (!StaffTaskOpen()) {
        GenPopShowInfo("SC60");
        return Answer(false);
    }
    if (!RosterChangesOpen()) {
        GenPopShowInfo("PD81");
        return Answer(false);
    }
    if (StaffMeetingTime() == MeetingTime::StaffWeekOver) {
        GenPopShowInfo("PN11");
        return Answer(false);
    }
    const int32_t skivor = SkivorParam();
    if (skivor == kNoSkivor || !OnUserStaff(skivor))
        return Answer(false);
    if (franchise::Session().HasPending(skivor)) {
        GenPopShowInfo("SC61");
        return Answer(false);
    }
    // Set before the popup goes up, because the callback reads it to learn whom the yes is about.
    moves.waiting = skivor;
    GenPopShowByIds(GenPopKind::YesNo, 0, RenegotiateAnswered, "EB01", "SC64", {"GN06", "SC55"});
    return Answer(true);
}

// Three skivors cannot be released: the user's own, the scouting director, and one whose CCYL is 0
// or less. Once the skivor is known to be on the staff, the script gets undefined, whether a
// notice or the question came up.
kiv::KivValue* NativeSkivorRosterTerminate(kiv::KivValue*, int32_t)
{
    if (!StaffTaskOpen()) {
        GenPopShowInfo("PN05");
        return Answer(false);
    }
    if (!RosterChangesOpen()) {
        GenPopShowInfo("PD81");
        return Answer(false);
    }
    const int32_t skivor = SkivorParam();
    if (skivor == kNoSkivor || !OnUserStaff(skivor))
        return Answer(false);
    if (skivor == franchise::FranUserSkivorId()) {
        GenPopShowInfo("SC20", "GN15");
    } else if (PostOf(skivor) == StaffPost::ScoutingDirector) {
        // A missing row also reads as 0 and so ends in the refusal, not in the question.
        GenPopShowInfo("SC23", "GN15");
    } else if (tdb::DbValueOr(0, "select CCYL from SKVR where CCID = ?"_q, skivor) <= 0) {
        GenPopShowInfo("41HP", "GN15");
    } else {
        moves.waiting = skivor;
        GenPopAskNoYes(TerminateAnswered, "SC19", "SC18");
    }
    return Undefined();
}

// Asks about trading two posts, given as role texts in arguments 0 and 1. Nothing is written until
// SwapAnswered gets a yes.
kiv::KivValue* NativeSkivorRosterSwap(kiv::KivValue*, int32_t)
{
    if (SkivorRosterKind() == kCoordinatorRoster) {
        GenPopShowInfo("40HP", "GN01");
        return Answer(false);
    }
    if (!StaffTaskOpen()) {
        GenPopShowInfo("PN06", "GN01");
        return Answer(false);
    }
    if (!RosterChangesOpen()) {
        GenPopShowInfo("PD81");
        return Answer(false);
    }
    const std::optional<int32_t> first = RoleParam(0);
    const std::optional<int32_t> second = RoleParam(1);
    if (!first || !second)
        return Answer(false);
    // Comes before the holders are looked up: one post named twice would find the same skivor on
    // both sides.
    if (*first == *second) {
        GenPopShowInfo("39HP", "GN01");
        return Undefined();
    }
    const franchise::TeamId team = franchise::FranUserTeamId();
    const std::optional<SkivorId> a = franchise::FranSkivorByTeamRole(team, static_cast<StaffPost>(*first));
    const std::optional<SkivorId> b = franchise::FranSkivorByTeamRole(team, static_cast<StaffPost>(*second));
    // A pending meeting of either skivor blocks the swap. An empty post is skipped here, as it has
    // no skivor to ask about, and is refused just below.
    if ((a && franchise::Session().HasPending(*a)) || (b && franchise::Session().HasPending(*b))) {
        GenPopShowInfo("SC72");
        return Undefined();
    }
    if (!a || !b) {
        GenPopShowInfo("SC66");
        return Undefined();
    }
    moves.swap = {*first, *second};
    GenPopAskNoYes(SwapAnswered, "SC56", "SC57");
    return Undefined();
}

// Stays set only while a question is open, since the callbacks clear it on either answer.
int32_t StaffMoveWaitingSkivor()
{
    return moves.waiting;
}

std::pair<int32_t, int32_t> StaffMoveWaitingSwap()
{
    return {moves.swap[0], moves.swap[1]};
}

}  // namespace ui
