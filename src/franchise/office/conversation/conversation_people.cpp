/*
 * Turns a participant slot of a conversation into a row that keeps trust, and reads or writes that
 * trust. PersonBehind looks the slot up among the staff roles first, then tries the owner, caller
 * and talked-to slots. The PersonRef it returns names both table and id, and ReadTrust and
 * WriteTrust use it to pick their statement. The rest looks up a weekly goal's position, tells
 * whether a call may start and passes meetings on to the host.
 */
#include "franchise/data/people_queries.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/hooks.h"

#include <algorithm>

namespace franchise {
namespace {

struct SlotRoleRow {
    int32_t slot;
    StaffPost role;
};

// Slots 1, 15 and 17 must stay out of this table: PersonBehind searches it first, so a row for one
// of them would hide its own branch.
constexpr SlotRoleRow kSlotRoles[] = {
    {2, StaffPost::Quarterbacks},
    {3, StaffPost::RunningBacks},
    {4, StaffPost::Receivers},
    {5, StaffPost::TightEnds},
    {6, StaffPost::OffensiveLine},
    {7, StaffPost::DefensiveLine},
    {8, StaffPost::Linebackers},
    {9, StaffPost::DefensiveBacks},
    {11, StaffPost::OffensiveCoordinator},
    {12, StaffPost::DefensiveCoordinator},
    {13, StaffPost::SpecialTeams},
    {14, StaffPost::ScoutingDirector},
};

constexpr int32_t kOwnerSlot = 1;
constexpr int32_t kCallerSlot = 15;
constexpr int32_t kTalkedToSlot = 17;
constexpr size_t kCurrentWeekSide = 1;

}  // namespace

StaffPost SlotRole(int32_t slot)
{
    const auto found = std::ranges::find(kSlotRoles, slot, &SlotRoleRow::slot);
    return found != std::end(kSlotRoles) ? found->role : StaffPost::None;
}

std::optional<SkivorId> TalkedToSkivor(const ConversationSession& session)
{
    if (session.CallerKindOf() != TalkerKind::Skivor || session.CallerId() < 0)
        return std::nullopt;
    return session.CallerId();
}

std::optional<PersonRef> PersonBehind(const ConversationSession& session, int32_t slot)
{
    using Table = PersonRef::Table;
    // A staff slot is settled here even when the post is vacant. Slot 11, for example, gives the
    // offensive coordinator of the user's team, or nothing if no skivor holds that post.
    if (const StaffPost role = SlotRole(slot); role != StaffPost::None) {
        if (const std::optional<SkivorId> skivor = FranSkivorByTeamRole(FranUserTeamId(), role))
            return PersonRef{Table::Skivor, *skivor};
        return std::nullopt;
    }
    if (slot == kOwnerSlot) {
        const TeamId team = FranUserTeamId();
        if (team == kFreeAgentTeam)
            return std::nullopt;
        return PersonRef{Table::Owner, FranOwnerOfTeam(team)};
    }
    if (slot == kCallerSlot) {
        switch (session.CallerKindOf()) {
        case TalkerKind::Agent:
            return PersonRef{Table::Agent, session.CallerId()};
        case TalkerKind::Owner:
            // For an owner the caller id is a team id, so it has to go through FranOwnerOfTeam
            // before it can match OWID.
            return PersonRef{Table::Owner, FranOwnerOfTeam(session.CallerId())};
        case TalkerKind::None:
            return std::nullopt;
        default:
            return PersonRef{Table::Skivor, session.CallerId()};
        }
    }
    // Unlike the caller slot, this one stays empty when an agent or owner is calling.
    if (slot == kTalkedToSlot) {
        if (const std::optional<SkivorId> skivor = TalkedToSkivor(session))
            return PersonRef{Table::Skivor, *skivor};
    }
    return std::nullopt;
}

std::optional<int32_t> ReadTrust(const PersonRef& person)
{
    int32_t trust = 0;
    DbResult result = DbResult::NoRow;
    switch (person.table) {
    case PersonRef::Table::Skivor:
        result = DbExec("select TRUS into ? from SKVR where CCID = ?"_q, &trust, person.id);
        break;
    case PersonRef::Table::Owner:
        result = DbExec("select TRUS into ? from OWNR where OWID = ?"_q, &trust, person.id);
        break;
    case PersonRef::Table::Agent:
        result = DbExec("select TRUS into ? from AGNT where AGID = ?"_q, &trust, person.id);
        break;
    }
    // An empty result means the trust could not be read, which callers can tell apart from a
    // stored trust of 0.
    if (result != DbResult::Ok)
        return std::nullopt;
    return trust;
}

// Stores the trust as given; keeping it within kHighestTrust is up to the caller.
void WriteTrust(const PersonRef& person, int32_t trust)
{
    DbResult written = DbResult::Ok;
    switch (person.table) {
    case PersonRef::Table::Skivor:
        written = DbExec("update SKVR set TRUS = ? where CCID = ?"_q, trust, person.id);
        break;
    case PersonRef::Table::Owner:
        written = DbExec("update OWNR set TRUS = ? where OWID = ?"_q, trust, person.id);
        break;
    case PersonRef::Table::Agent:
        written = DbExec("update AGNT set TRUS = ? where AGID = ?"_q, trust, person.id);
        break;
    }
    // A person who is not there any more keeps no trust; any other failure loses the change, and is told.
    CheckConsistency(written == DbResult::Ok || IsNoRow(written), "TRUST NOT WRITTEN");
}

// Loads the goals anew on each call and takes the first match; Word counts from 0, so Word(2) is
// the third value.
std::optional<int32_t> WeekGoalPosition(int32_t goalId)
{
    WeeklyGoalList list;
    if (WeeklyGoalsLoad(list) != DbResult::Ok)
        return std::nullopt;
    for (uint32_t i = 0; i < WeeklyGoalsCount(list, kCurrentWeekSide); ++i) {
        const WeeklyGoal* goal = WeeklyGoalsEntry(list, i, kCurrentWeekSide);
        if (goal != nullptr && static_cast<int32_t>(goal->kind) == goalId)
            return static_cast<int32_t>(goal->Word(2));
    }
    return std::nullopt;
}

bool CallsMayStart()
{
    return !Screens().PopupIsUp() && Screens().LevelsIdle() && !Office().IsPaused();
}

void AnnounceMeeting(int32_t meeting)
{
    ConversationHostBound().AnnounceMeeting(meeting);
}

}  // namespace franchise
